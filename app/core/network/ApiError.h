#pragma once

#include <QString>

#include <expected>
#include <optional>

// What a remote data source raises. `code` is the HTTP status of a failed
// reply, 0 for a failure that was not an HTTP failure (an unreadable reply),
// 503 for the connection hint of the user fetch, and none without a reply.
struct ApiError {
    std::optional<QString> message;
    std::optional<int> code;

    friend bool operator==(const ApiError &, const ApiError &) = default;
};

// A data source's outcome when it did not get its value: an ApiError made by
// the error rule, or none when the rule itself could not read the failure
// (the reply was not a JSON object, or its "message" was not a text).
struct RemoteFailure {
    std::optional<ApiError> apiError;
};

template <typename T>
using Remote = std::expected<T, RemoteFailure>;

// What every repository returns: the value, or a Persian message to show.
template <typename T>
using Result = std::expected<T, QString>;

namespace ApiTexts {
inline const QString unknownError = QStringLiteral("خطای نامشخص");
inline const QString unreadableReply = QStringLiteral("خطا محتوای متنی ندارد");
inline const QString vpnHint = QStringLiteral("برای استفاده از برنامه فیلترشکن خود را غیرفعال کنید");
} // namespace ApiTexts

// The repository rule: the value on success; otherwise the raised error's
// message, or the operation's fallback when there is none.
template <typename T>
Result<T> toResult(Remote<T> &&remote, const QString &fallback = ApiTexts::unknownError)
{
    if (remote)
        return std::move(*remote);
    const auto &error = remote.error().apiError;
    if (error && error->message)
        return std::unexpected(*error->message);
    return std::unexpected(fallback);
}

// The repository rule for calls whose reply is not used: a fixed success
// text, or the raised error's message, or the operation's fallback.
inline Result<QString> toTextResult(
    const Remote<void> &remote, const QString &success, const QString &fallback = ApiTexts::unknownError)
{
    if (remote)
        return success;
    const auto &error = remote.error().apiError;
    if (error && error->message)
        return std::unexpected(*error->message);
    return std::unexpected(fallback);
}
