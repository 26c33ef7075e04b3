import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The terms of use and the privacy note; a tap outside also closes it.
AlertBox {
    id: dialog
    objectName: "termsDialog"
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    actions: [{ text: "مطالعه کردم", color: Theme.systemBlue, font: Theme.smallTitle }]
    onTriggered: dialog.close()

    readonly property string terms: "تمام اطلاعات ثبت شده در برنامه و دسترسیها به صورت دستی از سمت کاربر انجام میشود و نیلار مسئولیتی در این خصوص ندارد." + "\n"
                                    + "  نیلار هیچ مسئولیتی در قبال ضرر و زیان های غیر مستقیم یا مستقیم کاربر درباره سود، شهرت، اطلاعات و دیگر زیان هایی که صرفا در نتیجه مطلق استفاده از خدمات نیلار می شود را ندارد." + "\n"
                                    + "در صورت مفقود شدن یا دزدیده شدن گوشی موبایل، کاربر باید در اولین فرصت به پشتیبان نیلار اطلاع دهد و در غیر اینصورت نیلار مسئولیتی ندارد." + "\n"
                                    + " همچنین کاربر مجاز نیست در نرمافزار نیلار یا در روش ارائۀ خدمات تغییر یا اخلالی ایجاد کند. " + "\n"
                                    + " کاربران حق ندارند نرمافزار یا اسکریپتی با هدف ایندکسگذاری، مطالعه یا هر گونه فعالیت دادهکاوی روی خدمات اجرا کنند."

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: "شرایط و قوانین"
        font: Theme.mediumTitle
        color: Theme.titleColor
    }
    Flickable {
        id: flickable
        Layout.fillWidth: true
        contentWidth: width
        Layout.preferredHeight: Math.min(contentHeight, flickable.Window.height * 0.6)
        contentHeight: column.implicitHeight
        clip: true
        // The privacy note lies below the fold: the bar says there is more.
        ScrollBar.vertical: ScrollBar {
            id: bar
            objectName: "termsScrollBar"
            policy: flickable.contentHeight > flickable.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }
        ColumnLayout {
            id: column
            // The text keeps clear of the bar, on whichever side it stands.
            x: bar.x > flickable.width / 2 ? 0 : bar.width
            width: flickable.width - bar.width
            spacing: 4
            Text {
                objectName: "termsText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.margins: 8
                wrapMode: Text.WordWrap
                text: dialog.terms
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                text: "حریم خصوصی"
                font: Theme.mediumTitle
                color: Theme.titleColor
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.margins: 8
                wrapMode: Text.WordWrap
                text: "تمامی اطلاعات شخصی کاربران به عنوان اطلاعات محرمانه نزد شرکت محافظت شده و دسترسی به آن توسط اشخاص ثالث ممنوع است."
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
        }
    }
}
