#pragma once

#include "AppWindowHarness.h"
#include "core/registry/ServiceLocator.h"
#include "ledger/parties/AccountPartyRepository.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

// The party page over the app's window, as the parties page opens it.
namespace PartyPageOpening {

// Whether a popup (a sheet, a dialog, the waiting overlay) or its dimming
// lies over the window: they sit in the window's overlay, beside the top
// message bar, which never blocks a tap.
inline bool overlayShown(const AppWindowHarness &app)
{
    QQuickItem *overlay = app.window()->contentItem()->childAt(1, 1);
    const auto items = overlay ? overlay->childItems() : QList<QQuickItem *> {};
    return std::ranges::any_of(items, [](QQuickItem *item) {
        return item->isVisible() && item->objectName() != QStringLiteral("topMessageBar");
    });
}

// Opens the page of the party as the service has it, and waits until it
// takes input: its first loads done, no message of an earlier flow over its
// app bar. The page, or null. A party just made opens with its
// opening-balance sheet over it when askOpeningBalance is set.
inline QQuickItem *openPartyPage(
    const AppWindowHarness &app, const QString &partyId, bool askOpeningBalance = false)
{
    const auto parties = QCoro::waitFor(locate<AccountPartyRepository>()->fetchBookParties());
    if (!parties)
        return nullptr;
    const auto party = std::ranges::find_if(*parties, [&](const auto &p) { return p->id == partyId; });
    if (party == parties->cend())
        return nullptr;
    auto *routes = app.evaluate(QStringLiteral("Routes")).value<QObject *>();
    QVariant pushed;
    const QVariantMap properties { { QStringLiteral("party"), QVariant::fromValue(**party) },
        { QStringLiteral("askOpeningBalance"), askOpeningBalance } };
    QMetaObject::invokeMethod(routes, "open", Q_RETURN_ARG(QVariant, pushed),
        Q_ARG(QVariant, QStringLiteral("partyPage")), Q_ARG(QVariant, properties));
    if (!QTest::qWaitFor([&app] { return app.settledScreenName() == QLatin1String("PartyDetailScreen"); }))
        return nullptr;
    if (!askOpeningBalance && !QTest::qWaitFor([&app] { return !overlayShown(app); }))
        return nullptr;
    if (!app.clearTopMessage())
        return nullptr;
    return app.currentScreen();
}

} // namespace PartyPageOpening
