#pragma once

class Router;

// The calls of the service, one registration per family.
namespace Handlers {
void registerSession(Router &router);
void registerBooks(Router &router);
void registerParties(Router &router);
void registerEntries(Router &router);
void registerGoods(Router &router);
void registerBanks(Router &router);
void registerAttachments(Router &router);
} // namespace Handlers
