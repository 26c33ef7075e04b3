/*
 * Runs the platform's contact picker in a coroutine and reports the outcome through the picker
 * object's signals, with the phone number rewritten for the form.
 */
#include "ledger/parties/PartyContactPicker.h"

#include "core/format/PersianFormat.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include <QDebug>
#include <QPointer>
#include <exception>

namespace {

// Takes a QPointer because the object may be destroyed while the user is choosing; the pointer
// then turns null and is tested before each signal.
QCoro::Task<> pickInto(QPointer<PartyContactPicker> self)
{
    const auto picker = platformPlugin<ContactPicker>();
    if (!picker) {
        if (self)
            Q_EMIT self->infoMessage(PartyContactPicker::unavailableText);
        co_return;
    }
    std::optional<ContactPicker::Contact> contact;
    try {
        contact = co_await (*picker)->pickContact();
    } catch (const std::exception &error) {
        qDebug() << "pickContact failed:" << error.what();
        co_return;
    }
    if (!self)
        co_return;
    if (!contact) {
        Q_EMIT self->chosen(QString(), QString(), true);
        co_return;
    }
    const bool hasPhone = !contact->phone.isEmpty();
    Q_EMIT self->chosen(
        contact->name, hasPhone ? PartyContactPicker::phoneFieldText(contact->phone) : QString(), hasPhone);
}

} // namespace

void PartyContactPicker::pick()
{
    pickInto(QPointer(this));
}

QString PartyContactPicker::phoneFieldText(const QString &phone)
{
    QString text = phone;
    text.remove(QLatin1Char('-')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    // For example "+98 (21) 12-34" is "+98 21 1234" by now, becomes "0 21 1234" here, and ends as
    // "0211234" before its digits turn Persian.
    text.replace(QStringLiteral("+98"), QStringLiteral("0"));
    text.remove(QLatin1Char(' '));
    return toPersianDigits(text);
}
