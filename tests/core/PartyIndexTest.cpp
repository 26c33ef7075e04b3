/*
 * Checks that a lookup through PartyIndex returns the same object as a front-to-back walk of the
 * book's party list. The helpers build small books from lists of ids. The first two tests keep one
 * index across several searches and change or swap the book in between without telling the index,
 * so it has to notice by itself that what it learned earlier no longer holds.
 */
#include "core/store/PartyIndex.h"

#include <QTest>

namespace {

std::shared_ptr<AccountParty> party(const QString &id)
{
    auto p = std::make_shared<AccountParty>();
    p->id = id;
    return p;
}

Book bookOf(std::initializer_list<const char *> ids)
{
    Book book;
    for (const char *id : ids)
        book.parties.append(party(QString::fromLatin1(id)));
    return book;
}

} // namespace

// The index must answer as a walk of the list would, whatever changed the
// list behind its back since the last search.
class PartyIndexTest : public QObject {
    Q_OBJECT

private slots:
    void findsWhatAWalkFinds_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("unchanged") << QStringLiteral("none");
        QTest::newRow("a party removed before it") << QStringLiteral("remove-front");
        QTest::newRow("a party put in front") << QStringLiteral("prepend");
        QTest::newRow("the list reversed") << QStringLiteral("reverse");
        QTest::newRow("the party replaced by a new object") << QStringLiteral("replace");
        QTest::newRow("the party removed") << QStringLiteral("remove-it");
    }

    void findsWhatAWalkFinds()
    {
        QFETCH(QString, change);
        Book book = bookOf({ "p1", "p2", "p3", "p4" });
        PartyIndex index;
        // This first search lets the index learn where p3 is, so that the change below can make
        // that knowledge stale.
        QCOMPARE(index.find(book, QStringLiteral("p3")), book.parties.at(2));

        // p3 starts at position 2. Removing the front moves it to 1, prepending to 3 and reversing
        // to 1, while replacing keeps both position and id but swaps the object.
        if (change == u"remove-front")
            book.parties.removeFirst();
        else if (change == u"prepend")
            book.parties.prepend(party(QStringLiteral("p0")));
        else if (change == u"reverse")
            std::ranges::reverse(book.parties);
        else if (change == u"replace")
            book.parties[2] = party(QStringLiteral("p3"));
        else if (change == u"remove-it")
            book.parties.removeAt(2);

        const auto walked = std::ranges::find_if(book.parties, [](const auto &p) { return p->id == u"p3"; });
        const auto expected = walked != book.parties.cend() ? *walked : nullptr;
        // Shared pointers compare by address, so an old object with the right id still fails the
        // replace row.
        QCOMPARE(index.find(book, QStringLiteral("p3")), expected);
        for (const auto &p : std::as_const(book.parties))
            QCOMPARE(index.find(book, p->id), p);
    }

    void followsAnotherBookAndNewParties()
    {
        Book first = bookOf({ "a1", "a2" });
        Book second = bookOf({ "b1" });
        PartyIndex index;
        QCOMPARE(index.find(first, QStringLiteral("a2")), first.parties.at(1));
        // Position 1, where a2 was just found, does not exist in the second book.
        QCOMPARE(index.find(second, QStringLiteral("a2")), nullptr);
        QCOMPARE(index.find(second, QStringLiteral("b1")), second.parties.at(0));
        second.parties.append(party(QStringLiteral("b2")));
        QCOMPARE(index.find(second, QStringLiteral("b2")), second.parties.at(1));
        QCOMPARE(index.find(first, QStringLiteral("missing")), nullptr);
    }

    void firstOfTwoWithOneIdWins()
    {
        Book book = bookOf({ "p1", "twin", "twin" });
        PartyIndex index;
        // The twins differ only by address, so an index in which later entries overwrite earlier
        // ones would return position 2 and fail.
        QCOMPARE(index.find(book, QStringLiteral("twin")), book.parties.at(1));
    }
};

QTEST_GUILESS_MAIN(PartyIndexTest)
#include "PartyIndexTest.moc"
