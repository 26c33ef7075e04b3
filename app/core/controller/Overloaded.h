#pragma once

// Lambdas joined into one visitor, for std::visit over a controller's states.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
