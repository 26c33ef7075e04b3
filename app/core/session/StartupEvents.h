/*
 * Defines the events StartupController takes, sent through its checkSession().
 */
#pragma once

#include <variant>

/* Empty, as checkSession() takes no arguments. */
struct CheckSession { };

using StartupEvent = std::variant<CheckSession>;
