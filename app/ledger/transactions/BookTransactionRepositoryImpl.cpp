/*
 * Stands between the forms and the remote calls: it turns an input into wire fields, adds the
 * active book from the preferences, and turns the reply into a Result. fieldsOf() runs before a
 * create or an edit is sent, so an amount that cannot be converted ends the call without a
 * request. Preferences are read before the wait and not after it. Fetched lists are put in order
 * here once they arrive.
 */
#include "ledger/transactions/BookTransactionRepositoryImpl.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/entries/EntryAmount.h"
#include "core/preferences/PreferencesStore.h"
#include "core/records/DateOrder.h"

#include <QtNumeric>
#include <algorithm>

namespace {

// The photo is already on the service; a missing local copy only means the
// next form downloads it, so a failure here never fails the call.
void keepAttachmentCopy(const BookTransactionInput &input, const BookTransaction &entry)
{
    // The copy is filed under the image id in the reply, so it needs both a picked file and that
    // id; an edit that leaves the photo alone copies nothing.
    if (input.imageFile && entry.imageId)
        saveAttachmentCopy(*input.imageFile, *entry.imageId);
}

} // namespace

BookTransactionRepositoryImpl::BookTransactionRepositoryImpl(
    std::shared_ptr<BookTransactionRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences)
    : m_source(std::move(source))
    , m_preferences(std::move(preferences))
{
}

Result<BookTransactionFields> BookTransactionRepositoryImpl::fieldsOf(const BookTransactionInput &input) const
{
    qint64 cost = input.amount;
    // Only an amount typed in a Toman book is multiplied: 2500 becomes 25000 Rial. The largest
    // amount that fits is 922337203685477580; one more overflows qint64 and gives the error. With
    // amountInRial set, or in a Rial book, the cost stays as typed.
    if (!input.amountInRial && m_preferences->readBookCurrency() == BookCurrency::toman
        && qMulOverflow(input.amount, qint64(10), &cost))
        return std::unexpected(EntryAmountTexts::invalid);
    BookTransactionFields fields;
    fields.imageFile = input.imageFile;
    fields.removeImage = input.removeImage;
    fields.description = input.description;
    fields.ioType = input.ioType;
    fields.accountParty = input.partyId;
    fields.cost = cost;
    fields.date = input.dateText;
    fields.book = m_preferences->readActiveBookId();
    fields.type = input.transferType;
    fields.sendNotificationSms = input.sendNotificationSms;
    fields.bank = input.bankId;
    fields.commodities = input.commodities;
    return fields;
}

QCoro::Task<Result<BookTransactionList>> BookTransactionRepositoryImpl::fetchBookTransactions()
{
    // The local copy keeps the data source alive until the reply is in, even if the repository is
    // destroyed meanwhile.
    auto source = m_source;
    auto result = toResult(co_await source->fetchTransactions(m_preferences->readActiveBookId()));
    // A failed result holds no list, so it passes through untouched.
    if (result)
        std::ranges::reverse(*result);
    co_return result;
}

QCoro::Task<Result<BookTransactionList>> BookTransactionRepositoryImpl::fetchPartyTransactions(
    QString partyId)
{
    auto source = m_source;
    auto result = toResult(co_await source->fetchPartyTransactionsRequest(
        m_preferences->readActiveBookId(), std::move(partyId)));
    if (!result)
        co_return result;
    // A list with an entry whose date could not be read cannot be put in
    // date order.
    if (std::ranges::any_of(*result, [](const auto &entry) { return !entry->date; }))
        co_return std::unexpected(ApiTexts::unknownError);
    // Reached only when every entry has a date. The sort is stable: entries that compare equal
    // stay in the order the service sent them.
    std::ranges::stable_sort(*result, compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
    co_return result;
}

QCoro::Task<Result<BookTransaction>> BookTransactionRepositoryImpl::createTransaction(
    BookTransactionInput input)
{
    auto source = m_source;
    // The fields are copies, so input.imageFile is still there for keepAttachmentCopy() after they
    // have been moved into the request.
    auto fields = fieldsOf(input);
    if (!fields)
        co_return std::unexpected(fields.error());
    auto result = toResult(co_await source->postTransaction(std::move(*fields)));
    if (!result)
        co_return result;
    keepAttachmentCopy(input, *result);
    co_return result;
}

QCoro::Task<Result<BookTransaction>> BookTransactionRepositoryImpl::editTransaction(
    QString entryId, BookTransactionInput input)
{
    auto source = m_source;
    auto fields = fieldsOf(input);
    if (!fields)
        co_return std::unexpected(fields.error());
    // An edit carries neither a transfer kind nor an SMS request.
    fields->type.reset();
    fields->sendNotificationSms.reset();
    auto result = toResult(co_await source->patchTransaction(std::move(entryId), std::move(*fields)));
    if (result)
        keepAttachmentCopy(input, *result);
    co_return result;
}

QCoro::Task<Result<BookTransaction>> BookTransactionRepositoryImpl::deleteTransaction(QString entryId)
{
    auto source = m_source;
    co_return toResult(
        co_await source->deleteTransactionRequest(m_preferences->readActiveBookId(), std::move(entryId)));
}
