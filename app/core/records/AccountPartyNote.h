#pragma once

#include "core/records/OptionalVariant.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One dated note of a party. Only the date's two texts are kept.
struct AccountPartyNote {
    Q_GADGET
    QML_VALUE_TYPE(accountPartyNote)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QVariant dateText READ dateTextValue)
    Q_PROPERTY(QVariant timeText READ timeTextValue)

public:
    QString id;
    QString text;
    std::optional<QString> dateText; // none when the service's text was no date
    std::optional<QString> timeText;

    static std::optional<AccountPartyNote> fromJson(const QJsonValue &json);

    [[nodiscard]] QVariant dateTextValue() const { return optionalVariant(dateText); }
    [[nodiscard]] QVariant timeTextValue() const { return optionalVariant(timeText); }
};
