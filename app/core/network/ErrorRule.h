#pragma once

#include "core/network/ApiError.h"
#include "core/network/ApiHttpClient.h"

#include <optional>

// Which call the rule is applied for: only the user fetch turns an
// unreachable service into the connection hint.
enum class ErrorRuleCall { ordinary, userFetch };

// The error rule of a remote data source, applied to a failed call.
RemoteFailure applyErrorRule(const HttpFailure &failure, ErrorRuleCall call = ErrorRuleCall::ordinary);

// A failure of the data source's own reading (a missing key, a wrong kind).
inline RemoteFailure unreadableReply()
{
    return RemoteFailure { ApiError { ApiTexts::unreadableReply, 0 } };
}

// Reads a call's outcome: a failed call goes through the error rule, a
// successful reply through `reader` (QJsonValue -> std::optional<T>), whose
// refusal is an unreadable reply.
template <typename Reader>
auto readRemote(const HttpResult &result, Reader &&reader, ErrorRuleCall call = ErrorRuleCall::ordinary)
    -> Remote<typename std::invoke_result_t<Reader, const QJsonValue &>::value_type>
{
    if (!result)
        return std::unexpected(applyErrorRule(result.error(), call));
    auto value = reader(result->json);
    if (!value)
        return std::unexpected(unreadableReply());
    return std::move(*value);
}
