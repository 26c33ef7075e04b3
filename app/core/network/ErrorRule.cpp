#include "core/network/ErrorRule.h"

#include <QJsonObject>

RemoteFailure applyErrorRule(const HttpFailure &failure, ErrorRuleCall call)
{
    if (call == ErrorRuleCall::userFetch && failure.connectionError)
        return RemoteFailure { ApiError { ApiTexts::vpnHint, 503 } };
    if (failure.reply) {
        const auto &reply = *failure.reply;
        // The rule can only read a JSON object whose "message" is a text;
        // anything else leaves the repository to its fallback.
        if (!reply.json.isObject())
            return RemoteFailure {};
        const QJsonObject object = reply.json.toObject();
        if (!object.contains(QLatin1String("message")))
            return RemoteFailure { ApiError { std::nullopt, reply.status } };
        const QJsonValue message = object.value(QLatin1String("message"));
        if (!message.isString())
            return RemoteFailure {};
        return RemoteFailure { ApiError { message.toString(), reply.status } };
    }
    return RemoteFailure { ApiError { std::nullopt, std::nullopt } };
}
