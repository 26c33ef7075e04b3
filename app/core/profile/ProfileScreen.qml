import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The signed-in user: name, mobile number, card, the SMS still to send, and
// the two actions, editing and logging out.
Page {
    id: page
    objectName: "ProfileScreen"
    readonly property alias controller: controller
    readonly property alias editSheet: editSheet

    background: Rectangle { color: Theme.pageBackground }

    // A text button with its icon before the text.
    component IconLink: LinkButton {
        id: link
        property url iconSource
        contentItem: Row {
            spacing: 6
            layoutDirection: Qt.RightToLeft
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: link.iconSource
                sourceSize.width: 20
                sourceSize.height: 20
            }
            Text {
                textFormat: Text.PlainText
                text: link.text
                font: Theme.textButtonFont
                color: link.textColor
            }
        }
    }

    ProfileController {
        id: controller
        onLoggedOut: message => Ui.showTopMessage(message, Enums.MySnackbarType.success)
        onLogoutFailed: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 28
        clip: true

        ColumnLayout {
            id: column
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 0

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 111
                Layout.preferredWidth: 111
                source: "qrc:/assets/images/user.svg"
                sourceSize.width: 111
                sourceSize.height: 111
            }
            OutlinedCard {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.preferredHeight: rows.implicitHeight + 16
                ColumnLayout {
                    id: rows
                    width: parent.width
                    spacing: 0
                    Repeater {
                        model: [
                            { label: "نام و نام خانوادگی : ", value: controller.userName, name: "profileName" },
                            { label: "شماره همراه : ", value: controller.phoneNumber, name: "profilePhone" },
                            { label: "شماره کارت بانکی : ", value: controller.cardNumber, name: "profileCard" }
                        ]
                        delegate: ColumnLayout {
                            id: row
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0
                            Rectangle {
                                visible: row.index > 0
                                Layout.fillWidth: true
                                Layout.preferredHeight: 1
                                color: Theme.divider
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                Layout.margins: 8
                                Label {
                                    textFormat: Text.PlainText
                                    text: row.modelData.label
                                    font: Theme.mediumBody
                                    color: Theme.bodyColor
                                }
                                // Right after its label, digits included, in
                                // the rest of the row: a width of its own,
                                // taken from its text, could be taken while
                                // the row was narrower and kept once it grew.
                                Label {
                                    objectName: row.modelData.name
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    LayoutMirroring.enabled: false
                                    horizontalAlignment: Text.AlignRight
                                    elide: Text.ElideLeft
                                    text: row.modelData.value
                                    font: Theme.mediumBody
                                    color: Theme.titleColor
                                }
                            }
                        }
                    }
                }
            }
            SmsGauge {
                objectName: "smsGauge"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 14
                value: controller.smsCredit
                maximum: controller.smsGaugeMaximum
                text: controller.smsGaugeText
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 4
                text: "پیامک های باقیمانده"
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            IconLink {
                objectName: "editProfileButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 14
                text: "ویرایش اطلاعات"
                iconSource: "qrc:/assets/images/edit.svg"
                onClicked: editSheet.open()
            }
            IconLink {
                objectName: "logoutButton"
                Layout.alignment: Qt.AlignHCenter
                text: "خروج از حساب"
                textColor: Theme.logoutRed
                iconSource: "qrc:/assets/images/logout.svg"
                onClicked: Ui.showYesNoAlert(page, "برای خروج از حساب کاربری اطمینان دارید؟", null,
                    () => controller.logout())
            }
        }
    }

    ProfileEditSheet {
        id: editSheet
        controller: controller
    }
    LoadingOverlay { busy: controller.busy }
}
