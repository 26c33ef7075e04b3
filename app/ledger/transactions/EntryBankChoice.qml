import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The bank of an entry form: a switch, and while it is on the user's bank
// accounts and the transfer kinds. The switch only asks; `useBank` follows
// the controller's answer. The menus start over each time they show.
ColumnLayout {
    id: choice
    property int direction: Enums.BookTransActionType.income
    property bool useBank: false
    signal toggleRequested(bool wanted)
    signal bankChosen(string id)
    signal transferTypeChosen(string type)

    spacing: 14

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.divider
    }
    RowLayout {
        Layout.fillWidth: true
        Switch {
            objectName: "useBankSwitch"
            checkable: false
            checked: choice.useBank
            Material.accent: Theme.systemBlue
            onClicked: choice.toggleRequested(!choice.useBank)
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: (choice.direction === Enums.BookTransActionType.outcome ? "برداشت\u200C از" : "واریز\u200C به")
                  + " حساب"
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
    }
    Loader {
        Layout.fillWidth: true
        active: choice.useBank
        visible: active
        sourceComponent: ColumnLayout {
            spacing: 14
            Text { textFormat: Text.PlainText; text: "حساب"; font: Theme.smallTitle; color: Theme.titleColor }
            MenuBox {
                id: bankMenu
                objectName: "bankMenu"
                Layout.fillWidth: true
                model: SignedInUser.bankAccounts
                textRole: "name"
                valueRole: "accountId"
                currentIndex: -1
                onActivated: choice.bankChosen(bankMenu.currentValue)
            }
            Text { textFormat: Text.PlainText; text: "نوع انتقال"; font: Theme.smallTitle; color: Theme.titleColor }
            MenuBox {
                id: transferTypeMenu
                objectName: "transferTypeMenu"
                Layout.fillWidth: true
                model: FormPickers.bankTransferTypes
                // "سایر" is shown, but nothing is sent until the user chooses.
                currentIndex: FormPickers.bankTransferTypes.length - 1
                onActivated: choice.transferTypeChosen(transferTypeMenu.currentText)
            }
        }
    }
}
