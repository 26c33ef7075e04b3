#pragma once

// The state a controller's `busy` follows derives from this one:
// `struct BooksBusyState : BusyState { };`. The controller's callRepository
// emits it before its call.
struct BusyState { };

// For callRepository: a call that shows no busy state.
struct NoBusyState { };
