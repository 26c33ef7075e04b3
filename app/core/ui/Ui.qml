pragma Singleton
import QtQuick
import Nilar

// How screens report, ask and confirm. `context` is any item of the
// calling screen; the dialog appears above the whole window and destroys
// itself once answered.
QtObject {
    // kind: Enums.success, Enums.info or Enums.error.
    function showTopMessage(text, kind) {
        TopMessageCenter.show(text, kind)
    }

    function showConfirmDialog(context, message, question, noAction, yesAction) {
        return open(confirmDialog, context, { message: message, question: question,
                                              noAction: noAction, yesAction: yesAction })
    }

    function showYesNoAlert(context, question, noAction, yesAction) {
        return open(yesNoAlert, context, { question: question, noAction: noAction, yesAction: yesAction })
    }

    function open(component, context, properties) {
        const dialog = component.createObject(context, properties)
        dialog.closed.connect(dialog.destroy)
        dialog.open()
        return dialog
    }

    readonly property Component confirmDialog: Component { ConfirmDialog {} }
    readonly property Component yesNoAlert: Component { YesNoAlert {} }
}
