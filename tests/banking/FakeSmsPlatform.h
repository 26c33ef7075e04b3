#pragma once

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include <QVariantMap>
#include <memory>

// The phone's SMS inbox, permissions and toast as a test sets them up:
// answers come at once; a box or a call can be made to fail.
class FakeSmsInbox : public SmsInbox {
public:
    QList<QVariantMap> sent;
    QList<QVariantMap> inbox;
    QList<QVariantMap> draft;
    // The box that fails: "sent", "inbox" or "draft"; none fails when empty.
    QString failing;

    QCoro::Task<Messages> getSent() override { co_return answer(u"sent", sent); }
    QCoro::Task<Messages> getInbox() override { co_return answer(u"inbox", inbox); }
    QCoro::Task<Messages> getDraft() override { co_return answer(u"draft", draft); }

    static QVariantMap message(qint64 id, const QString &address, const QString &body)
    {
        return { { QStringLiteral("_id"), id }, { QStringLiteral("address"), address },
            { QStringLiteral("body"), body } };
    }

private:
    Messages answer(QStringView box, const QList<QVariantMap> &messages) const
    {
        if (failing == box)
            return std::unexpected(QStringLiteral("inbox unavailable"));
        return messages;
    }
};

class FakePermissions : public RuntimePermissions {
public:
    int status = denied;
    // The answer to a request; a failed call when `requestFails`.
    QMap<int, int> answer;
    bool requestFails = false;
    int settingsOpened = 0;

    QCoro::Task<std::expected<int, QString>> checkPermissionStatus(int permission) override
    {
        co_return permission == smsPermission ? status : denied;
    }
    QCoro::Task<std::expected<QMap<int, int>, QString>> requestPermissions(QList<int>) override
    {
        if (requestFails)
            co_return std::unexpected(QStringLiteral("no permission service"));
        co_return answer;
    }
    void openAppSettings() override { ++settingsOpened; }
};

class FakeToast : public NativeToast {
public:
    QList<QVariantMap> shown;
    void showToast(const QVariantMap &settings) override { shown.append(settings); }
};

// Registers the three fakes for the life of a test.
struct FakeSmsPlatform {
    std::shared_ptr<FakeSmsInbox> inbox = std::make_shared<FakeSmsInbox>();
    std::shared_ptr<FakePermissions> permissions = std::make_shared<FakePermissions>();
    std::shared_ptr<FakeToast> toast = std::make_shared<FakeToast>();

    FakeSmsPlatform()
    {
        auto &plugins = PlatformPlugins::instance();
        plugins.registerPlugin<SmsInbox>(QStringLiteral("sms inbox"), inbox);
        plugins.registerPlugin<RuntimePermissions>(QStringLiteral("permissions"), permissions);
        plugins.registerPlugin<NativeToast>(QStringLiteral("toast"), toast);
    }
    ~FakeSmsPlatform() { PlatformPlugins::instance().reset(); }
    FakeSmsPlatform(const FakeSmsPlatform &) = delete;
    FakeSmsPlatform &operator=(const FakeSmsPlatform &) = delete;
};
