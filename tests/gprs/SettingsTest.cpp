// The GPRS settings as the transports and the client use them.
#include "comm/gprs/LedGprsSettings.h"
#include "common/TempHome.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "relay/LedRelaySettings.h"

#include <gtest/gtest.h>

// Both halves of the test read through the same static getters. The default checks come first,
// before anything is written to RZ_GPRS, because the loop below fills that section and never
// clears it.
TEST(GprsSettings, DefaultsAndBoundsOfPauseWaitAndBlockLength)
{
    TempHome home;
    const QString ini = DataPath("SysConfig.ini");
    // Missing: about 2 s and 30 s, DataLen 1017, the data centre's defaults.
    EXPECT_EQ(CLedGprsSettings::DelayMs(), 2000);
    EXPECT_EQ(CLedGprsSettings::ReplyWaitMs(), 30000);
    EXPECT_EQ(CLedGprsSettings::DataLen(), 1017);
    EXPECT_EQ(CLedGprsSettings::DataCentreAddress(), QStringLiteral("192.168.0.100"));
    EXPECT_EQ(CLedGprsSettings::DataCentrePort(), 5005);
    EXPECT_FALSE(CLedGprsSettings::UserId().isEmpty());
    EXPECT_FALSE(CLedGprsSettings::Password().isEmpty());

    struct Case
    {
        const char* delay;
        const char* wait;
        const char* dataLen;
        int64_t delayMs;
        int64_t waitMs;
        int used;
    };
    // The ini holds seconds and the getters return milliseconds, so "5" gives 5000. The pause is
    // capped at 60 s, which turns 100 into 60000, and the wait at 600 s; zero is a valid value and
    // stays 0. DataLen is clamped, so 7 becomes 8 and 2000 becomes 1492. 4294967296 is 2^32, which
    // would turn into 0 in 32 bits instead of reaching the cap.
    const Case cases[] = {
        {"100", "600000", "1017", 60000, 600000, 1017}, // the old settings page's values: bounded
        {"0", "0", "8", 0, 0, 8},
        {"5", "45", "1492", 5000, 45000, 1492},
        {"-3", "-1", "7", 2000, 30000, 8},                          // negative: the default
        {"99999999999", "4294967296", "2000", 60000, 600000, 1492}, // past 32 bits: no wrap
        {"x", "", "0", 2000, 30000, 8},
    };
    // Each round overwrites the same three keys, so the checks also fail if a getter keeps an
    // earlier value.
    for (const Case& c : cases) {
        WritePrivateProfileString("RZ_GPRS", "DelayTime", c.delay, ini);
        WritePrivateProfileString("RZ_GPRS", "ReturnWaitTime", c.wait, ini);
        WritePrivateProfileString("RZ_GPRS", "DataLen", c.dataLen, ini);
        EXPECT_EQ(CLedGprsSettings::DelayMs(), c.delayMs) << c.delay;
        EXPECT_EQ(CLedGprsSettings::ReplyWaitMs(), c.waitMs) << c.wait;
        EXPECT_EQ(CLedGprsSettings::DataLen(), c.used) << c.dataLen;
    }
    // The whole address, however long.
    WritePrivateProfileString("RZ_GPRS", "Ip", "relay.gprs.example.invalid", ini);
    EXPECT_EQ(CLedGprsSettings::DataCentreAddress(), QStringLiteral("relay.gprs.example.invalid"));
}

TEST(GprsSettings, AllowListsTakeOnlyTerminalsWithASecret)
{
    TempHome home;
    // The relay's [Terminals] and the program's [GPRS_Terminals] read the same way.
    const QString relayIni = home.filePath("relay.ini");
    const QString sysIni = DataPath("SysConfig.ini");
    // The case table holds a raw pointer into this array, so the array has to be declared first
    // and outlive the table.
    const QByteArray tooLong(65, 'x'); // longer than a registration carries
    struct Case
    {
        const char* id;
        const char* secret;
        bool admitted;
    };
    const Case cases[] = {
        {"860000000000001", "s3cret", true},
        {"QV-GP_02", "with spaces and ; inside", true},
        {"860000000000003", "", false}, // no secret
        {"860000000000004", tooLong.constData(), false},
        {"bad/id", "s", false}, // not a terminal id
    };
    for (const Case& c : cases) {
        WritePrivateProfileString("Terminals", c.id, c.secret, relayIni);
        WritePrivateProfileString("GPRS_Terminals", c.id, c.secret, sysIni);
    }
    // UserId is written empty and Password not at all; both must come back empty, unlike the
    // client's getters, which fall back to a non-empty default.
    WritePrivateProfileString("Relay", "UserId", "", relayIni);
    const CLedRelaySettings relay = CLedRelaySettings::FromIni(relayIni);
    const QHash<QString, QByteArray> server = CLedGprsSettings::ServerTerminalSecrets();
    for (const Case& c : cases) {
        EXPECT_EQ(relay.terminals.contains(c.id), c.admitted) << c.id;
        EXPECT_EQ(server.contains(c.id), c.admitted) << c.id;
        if (c.admitted) {
            EXPECT_EQ(relay.terminals.value(c.id), QByteArray(c.secret)) << c.id;
            EXPECT_EQ(server.value(c.id), QByteArray(c.secret)) << c.id;
        }
    }
    // Two of the five rows are admitted; the count would reveal an extra entry that the lookups by
    // id do not ask for.
    EXPECT_EQ(relay.terminals.size(), 2);
    // The relay has no built-in credentials.
    EXPECT_TRUE(relay.userId.isEmpty());
    EXPECT_TRUE(relay.password.isEmpty());
}
