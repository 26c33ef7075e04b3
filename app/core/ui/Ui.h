#pragma once

#include "core/records/Enums.h"

#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// How screens report, ask and confirm. `context` is any item of the calling
// screen: the dialog appears above the whole window, runs the chosen action
// after closing, and destroys itself.
class Ui : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Ui(QObject *parent = nullptr);

    Q_INVOKABLE static void showTopMessage(const QString &text, Enums::MySnackbarType kind);
    Q_INVOKABLE static QObject *showConfirmDialog(QQuickItem *context, const QString &message,
        const QString &question, const QJSValue &noAction, const QJSValue &yesAction);
    Q_INVOKABLE static QObject *showYesNoAlert(
        QQuickItem *context, const QString &question, const QJSValue &noAction, const QJSValue &yesAction);

    // A typed text (a name) inside a marked-up sentence: its markup signs
    // show as typed, and a line break stays one.
    Q_INVOKABLE static QString asMarkup(const QString &text);

    // Opens a dialog of this folder (`file`) with its initial properties.
    static QObject *openDialog(QQuickItem *context, const QString &file, const QVariantMap &properties);
};
