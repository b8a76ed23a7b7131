/*
 * Checks the process-wide notifier: a do-nothing one is there by default, and a recording one
 * replaces it for as long as it lives. Calls from a worker thread and from the test's own thread
 * end up in the same recorder.
 */
#include "common/RecordingNotifier.h"

#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

TEST(Notifier, DefaultDoesNothingAndRecorderRecordsInOrder)
{
    ASSERT_NE(GetNotifier(), nullptr);
    INotifier* before = GetNotifier();
    before->StatusCode(1, 3); // the do-nothing notifier
    {
        RecordingNotifier rec;
        EXPECT_EQ(GetNotifier(), &rec);
        QThread* worker = QThread::create([] {
            for (int i = 0; i < 100; ++i)
                GetNotifier()->Progress(7, i, 100);
            GetNotifier()->StatusCode(7, 25);
        });
        worker->start();
        GetNotifier()->CmdStatus(2, QStringLiteral("发送"));
        // The worker may finish before or after this thread's call: wait for its last call.
        EXPECT_TRUE(rec.WaitFor([](const auto& calls) {
            return std::any_of(calls.begin(), calls.end(),
                               [](const auto& c) { return c.kind == RecordingNotifier::Kind::statusCode; });
        }));
        worker->wait();
        delete worker;
        GetNotifier()->CardFound(QVariantMap{{"ip", "127.0.0.1"}});
        GetNotifier()->SendLog(2, QStringLiteral("log"));

        const auto progress = rec.CallsOf(RecordingNotifier::Kind::progress);
        ASSERT_EQ(progress.size(), 100u);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(progress[size_t(i)].count, i);
        EXPECT_EQ(rec.StatusCodes(), std::vector<int>{25});
        // 100 progress calls plus one each of status code, command status, card and log; the call
        // made before the recorder existed is not counted.
        EXPECT_EQ(rec.Calls().size(), 104u);
        EXPECT_EQ(rec.CallsOf(RecordingNotifier::Kind::cardFound)[0].card.value("ip").toString(),
                  QStringLiteral("127.0.0.1"));
    }
    EXPECT_EQ(GetNotifier(), before);
}
