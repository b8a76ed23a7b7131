/*
 * Names the command bytes that the frame builders write into headers and packets and that answers
 * are checked against, as ReadAnswer does with CMD_MODIFY_IP. The values are the wire format
 * itself, so changing one changes what the card receives.
 */
#pragma once

// Command codes: one byte on the wire.
enum LedCommandCode
{
    CMD_SET_ADDRESS = 0x20,
    CMD_GET_ADDRESS = 0x21,
    CMD_MODIFY_IP = 0x24,
    CMD_SET_MAC = 0x25,         // packet cards
    CMD_SET_MAC_CLASSIC = 0xF2, // classic cards
    CMD_SET_SCAN_MODE = 0x9F,
    CMD_SET_PARA = 0xA0,
    CMD_POWER_TIMING = 0xA1,
    CMD_POWER_ONOFF = 0xA2,
    CMD_TIME_LIMIT = 0xA3,
    CMD_TIMING = 0xA4,
    CMD_LOCK_PROGRAM = 0xA5,
    CMD_LIGHT = 0xA6,
    CMD_DATA = 0xA8,
    CMD_DYNAMIC_AREA = 0xA9,
    CMD_UPDATE_FIRMWARE = 0xAB,
    CMD_RESET = 0xAC,
    CMD_FONT_LIBRARY = 0xAD,
    CMD_UPDATE_BOOT = 0xAE,
    CMD_GET_SD_INFO = 0xB0,
    CMD_GET_VERSION = 0xB1,
    CMD_GET_SCREEN_TYPE = 0xB2,
    CMD_DATA_PASS2 = 0xB8,
    CMD_HANDSHAKE = 0xD7,
    CMD_SET_VOICE = 0xF7,
};
