#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QVector>

// What the simulated card stored from the commands it accepted. `payload` keeps, per
// command code, the bytes of the last accepted command between its address and code
// and its checksum (for payloads without those, the whole payload); the fields below
// decode them.
struct SimCardState
{
    QMap<int, QByteArray> payload;
    QMap<int, int> accepted; // command code -> how many times accepted

    QDateTime clock;                        // CMD_TIMING: the time set (seconds as sent minus one)
    int clockWeekday = 0;                   // 1 Monday .. 7 Sunday
    int power = -1;                         // CMD_POWER_ONOFF: 1 on, 0 off, -1 never set
    int brightnessMode = -1;                // CMD_LIGHT: 1 fixed, 0 by time of day
    int brightnessLevel = -1;               // fixed level
    QVector<QVector<int>> brightnessPoints; // {hour, minute, level} per point
    QVector<QVector<int>>
        powerTimetable; // {on hour, on minute, off hour, off minute} per group (decoded BCD)
    QDate deadline;     // CMD_TIME_LIMIT
    int lockFlag = -1;  // CMD_LOCK_PROGRAM: 0xFF lock, 0 unlock
    int lockProgram = -1;
    QVector<int> voice;      // CMD_SET_VOICE: type, speed, volume, power
    QByteArray scanMode;     // CMD_SET_SCAN_MODE: the 50 payload bytes
    QByteArray parameters;   // CMD_SET_PARA: the bytes after address and code (no checksum)
    QByteArray programData1; // CMD_DATA: the first buffer as sent (address and code included)
    QByteArray programData2; // the second pass (address and 0xB8 included); packet cards
    // CMD_DYNAMIC_AREA: per area index, the area's header record and body as last replaced
    // by a partial update.
    QMap<int, QByteArray> dynamicAreas;
    QByteArray fontLibrary; // CMD_FONT_LIBRARY: the library bytes
    QByteArray firmware;    // CMD_UPDATE_FIRMWARE: the firmware bytes
    int bootRequests = 0;   // CMD_UPDATE_BOOT
    int resets = 0;         // CMD_RESET
    QByteArray mac;         // CMD_SET_MAC (6 bytes)
    QByteArray ip;          // CMD_MODIFY_IP: 4 address bytes
    int ipPort = -1;
    QVector<QVector<int>> voiceHistory; // every accepted CMD_SET_VOICE, in order
    // The network configuration broadcast: the packet cards' modify-IP packet (code 0x24 with
    // mask and gateway) and the classic cards' configuration (code 0xF1).
    QByteArray netMask;
    QByteArray netGateway;
    int netMode = -1;          // classic: 0 static address, 1 remote server
    QByteArray serverIp;       // classic mode 1
    int serverPort = -1;       // classic mode 1
    QByteArray terminalName;   // classic mode 1, the name bytes
    QByteArray netConfigFrame; // classic: the whole configuration packet
};

// Decodes one accepted payload into the state. `body` is the payload without address,
// code and checksum.
void SimApplyCommand(SimCardState& state, int code, const QByteArray& body, const QByteArray& whole);
