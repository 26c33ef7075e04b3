// 10,000 inbox messages read into bank notices by the background job,
// against a bare loop that applies the same word tests and patterns to the
// same bodies and keeps nothing.
#include "RatioReporter.h"
#include "banking/sms/BankSmsParser.h"
#include "banking/sms/BankSmsPatterns.h"
#include "core/format/PersianFormat.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int messageCount = 10000;

// Three in seven are notices of a dozen banks; the rest are codes, bills,
// adverts and chat, as a phone's inbox holds them.
QList<InboxSms> inbox()
{
    const QStringList banks { u"ملت"_s, u"صادرات"_s, u"تجارت"_s, u"ملی"_s, u"سامان"_s, u"پاسارگاد"_s,
        u"سپه"_s, u"رفاه"_s, u"مسکن"_s, u"کشاورزی"_s, u"پارسیان"_s, u"اقتصاد نوین"_s };
    const QStringList templates {
        u"بانک {bank}\nواریز به حساب {account}\nمبلغ : {amount} ریال\nمانده: {balance}\n1402/09/12-08:41"_s,
        u"بانک {bank}\nبرداشت کارتی از حساب {account}\nمبلغ :{amount}\nمانده :{balance}\n۱۴۰۲/۰۹/۱۲ ۱۳:۲۰"_s,
        u"بانک {bank}\r\nانتقال پایا - واریز\r\nحساب: {account}\r\nمبلغ : {amount}\r\nمانده : {balance}"_s,
        u"کد تایید شما در درگاه پرداخت: {account}\nمبلغ خرید {amount} ریال\nاین کد را به کسی ندهید"_s,
        u"قبض برق دوره {account}\nمبلغ : {amount} ریال\nمهلت پرداخت: ۱۴۰۲/۱۰/۰۵"_s,
        u"با واریز مبلغ {amount} ریال به حساب {account} در قرعه کشی بزرگ پاییزه شرکت کنید. لغو ۱۱"_s,
        u"سلام، فردا ساعت ۱۰ جلسه داریم. لطفا گزارش حساب {account} را هم بیاورید."_s,
    };
    QList<InboxSms> messages;
    messages.reserve(messageCount);
    for (int i = 0; i < messageCount; ++i) {
        QString body = templates.at(i % templates.size());
        body.replace(u"{bank}"_s, banks.at(i % banks.size()))
            .replace(u"{account}"_s, QString::number(5100000000LL + i * 7919LL))
            .replace(u"{amount}"_s, groupNumberText(QString::number(1000LL * (1 + (i * 37) % 250000))))
            .replace(u"{balance}"_s, groupNumberText(QString::number(1000000LL + i * 1234567LL)));
        messages.append(InboxSms { i + 1, u"sender-%1"_s.arg(i % 9), body });
    }
    return messages;
}

const QList<InboxSms> &sharedInbox()
{
    static const QList<InboxSms> messages = inbox();
    return messages;
}

void BM_SamePatternsInABareLoop(benchmark::State &state)
{
    const QList<InboxSms> &messages = sharedInbox();
    for (auto _ : state) {
        int amounts = 0;
        int names = 0;
        for (const InboxSms &message : messages) {
            const QString &body = *message.body;
            if (!body.contains(u"مبلغ"_s))
                continue;
            if (!body.contains(u"واریز"_s) && !body.contains(u"برداشت"_s))
                continue;
            const QRegularExpressionMatch amount = bankSmsAmountPattern().match(body);
            if (!amount.hasMatch())
                continue;
            ++amounts;
            if (bankNamePattern().match(body).hasMatch()
                || creditInstitutionNamePattern().match(body).hasMatch())
                ++names;
        }
        benchmark::DoNotOptimize(amounts);
        benchmark::DoNotOptimize(names);
    }
    state.counters["messages"] = messageCount;
}

// The result is awaited with the event loop running, as the page's
// controller awaits it: a blocking wait could run the job on this thread.
QList<BankSms> awaitParsed(const QList<InboxSms> &messages)
{
    QFutureWatcher<QList<BankSms>> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(parseBankSmsInBackground(messages));
    if (!watcher.isFinished())
        loop.exec();
    return watcher.result();
}

void BM_ParseBankSmsOffUiThread(benchmark::State &state)
{
    const QList<InboxSms> &messages = sharedInbox();
    qsizetype notices = 0;
    for (auto _ : state) {
        const QList<BankSms> parsed = awaitParsed(messages);
        notices = parsed.size();
        benchmark::DoNotOptimize(parsed.constData());
    }
    state.counters["messages"] = messageCount;
    state.counters["notices"] = double(notices);
}

} // namespace

// Wall time, and the CPU time of the whole process: the job's work is done
// on another thread than the one that waits for it.
BENCHMARK(BM_SamePatternsInABareLoop)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(RatioReporter::withMinimum);
BENCHMARK(BM_ParseBankSmsOffUiThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(RatioReporter::withMinimum);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarksWithRatios(argc, argv);
}
