// A controller whose present() breaks its rule, chosen by BROKEN_RULE: the
// build of this file must fail, with the rule's own words (tests.cmake).
#include "core/controller/Controller.h"

namespace {

struct Ping { };
using PingEvent = std::variant<Ping>;

struct PingIdle { };
struct PingBusy : BusyState { };
struct PingAnswered { };
using PingState = std::variant<PingIdle, PingBusy, PingAnswered>;

class PingController : public ControllerBase, public Controller<PingController, PingEvent, PingState> {
private:
    Presented present(const PingState &state) override
    {
#if BROKEN_RULE == 1 // a state without a branch
        return visitState(state, [](const PingIdle &) {}, [](const PingBusy &) {});
#else // a catch-all branch
        return visitState(
            state, [](const PingIdle &) {}, [](const auto &) {});
#endif
    }
};

} // namespace

void instantiate()
{
    PingController controller;
}
