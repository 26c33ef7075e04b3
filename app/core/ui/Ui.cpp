/*
 * Gives QML screens static calls for the top message and for two kinds of dialog. The dialog calls
 * only pack their arguments into a property map; openDialog builds the QML file in the calling
 * item's engine and opens it. A null return means that no dialog was made.
 */
#include "core/ui/Ui.h"

#include "core/ui/TopMessageCenter.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

Ui::Ui(QObject *parent)
    : QObject(parent)
{
}

QString Ui::asMarkup(const QString &text)
{
    // The ampersand goes first, because the later steps insert ampersands of their own that must
    // not be escaped again. The line break goes last, so that its tag keeps its angle brackets.
    QString markup = text;
    return markup.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'\n', QStringLiteral("<br>"));
}

void Ui::showTopMessage(const QString &text, Enums::MySnackbarType kind)
{
    TopMessageCenter::instance().show(text, kind);
}

QObject *Ui::showConfirmDialog(QQuickItem *context, const QString &message, const QString &question,
    const QJSValue &noAction, const QJSValue &yesAction)
{
    return openDialog(context, QStringLiteral("ConfirmDialog.qml"),
        { { QStringLiteral("message"), message }, { QStringLiteral("question"), question },
            { QStringLiteral("noAction"), QVariant::fromValue(noAction) },
            { QStringLiteral("yesAction"), QVariant::fromValue(yesAction) } });
}

QObject *Ui::showYesNoAlert(
    QQuickItem *context, const QString &question, const QJSValue &noAction, const QJSValue &yesAction)
{
    return openDialog(context, QStringLiteral("YesNoAlert.qml"),
        { { QStringLiteral("question"), question },
            { QStringLiteral("noAction"), QVariant::fromValue(noAction) },
            { QStringLiteral("yesAction"), QVariant::fromValue(yesAction) } });
}

QObject *Ui::openDialog(QQuickItem *context, const QString &file, const QVariantMap &properties)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Nilar/core/ui/") + file));
    QVariantMap initial = properties;
    // Inserted after the copy, so it replaces a "parent" that the caller may have put in the map.
    initial.insert(QStringLiteral("parent"), QVariant::fromValue(context));
    QObject *dialog = component.createWithInitialProperties(initial, qmlContext(context));
    if (!dialog) {
        qWarning() << component.errors();
        return nullptr;
    }
    // Owned by the screen that asked, so it never outlives it.
    dialog->setParent(context);
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    // The dialog's type is known only at run time, so its signal and its open method are reached
    // by name.
    connect(dialog, SIGNAL(closed()), dialog, SLOT(deleteLater()));
    QMetaObject::invokeMethod(dialog, "open");
    return dialog;
}
