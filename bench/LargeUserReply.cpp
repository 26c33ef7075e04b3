/*
 * Builds one large JSON reply as text, appending piece by piece to a single buffer: the user's
 * fields, then one book with its parties, then that book's entries. Ids are computed from a kind
 * and an index, so entries refer to parties by recomputing their ids, and every call yields the
 * same bytes.
 */
#include "LargeUserReply.h"

#include <QDateTime>

namespace LargeUserReply {

namespace {

QByteArray hexId(int kind, int i)
{
    // Kinds lie 0x1000000 apart, so ids stay distinct while i is below 16,777,216; kind 2, index 1
    // ends in 5a19000001.
    return QByteArray::number(0x5a17000000LL + kind * 0x1000000LL + i, 16).rightJustified(24, '0');
}

} // namespace

QByteArray make()
{
    QByteArray out;
    out.reserve(40 * 1024 * 1024);
    const QByteArray bookId = hexId(1, 0);
    const QDateTime origin(QDate(2021, 1, 1), QTime(8, 0));
    out += R"({"id":"u1","name":"Trader","phoneNumber":"09120000000","smsCredit":10,"cardNumber":null,)"
           R"("cardHolder":null,"bankList":[],"wareHouse":{"id":"w1","commodities":[]},)";
    out += R"("bookList":[{"id":")" + bookId
        + R"(","name":"Book","description":"","currency":"ریال","debtSum":0,"claimSum":0,"accountPartyList":[)";
    for (int p = 0; p < partyCount; ++p) {
        if (p)
            out += ',';
        // Adding p to 1000000 keeps seven digits: party 42 gets 09121000042.
        out += R"({"id":")" + hexId(2, p) + R"(","name":"Party )" + QByteArray::number(p)
            + R"(","phoneNumber":"0912)" + QByteArray::number(1000000 + p)
            + R"(","debtSum":1000,"claimSum":0,"updatedAt":"2024-03-01T10:00:00.000","book":")" + bookId
            + R"("})";
    }
    out += R"(],"bookTransactions":[)";
    for (int i = 0; i < entryCount; ++i) {
        if (i)
            out += ',';
        // Dates fall as i grows, so entries run newest first, 731 seconds apart.
        const QDateTime date = origin.addSecs(qint64(entryCount - i) * 731);
        // The modulo gives each party ten entries: party 7 owns 7, 10007 and so on.
        out += R"({"id":")" + hexId(3, i) + R"(","cost":)" + QByteArray::number(1000 + i % 977)
            + R"(,"accountParty":")" + hexId(2, i % partyCount) + R"(","book":")" + bookId + R"(","ioType":")"
            + (i % 2 ? "income" : "outcome") + R"(","type":null,"description":)"
            + (i % 5 ? QByteArray("null") : QByteArray(R"("Rent")")) + R"(,"date":")"
            + date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1()
            + R"(","imageId":null,"imageType":null,"bank":null,"bankTransaction":null,)"
              R"("commodities":[],"haveCommodity":false})";
    }
    out += "]}]}";
    return out;
}

} // namespace LargeUserReply
