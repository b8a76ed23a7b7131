#pragma once

// Enable rules of the property pane's file toolbar.
struct FileBarRules
{
    // Table, add-picture and text commands: enabled while no preview plays.
    static bool EditEnabled(bool previewing) { return !previewing; }
    // Delete, move down and move up: disabled while previewing; otherwise, with a selected grid
    // item, enabled exactly when it is a play-list file item; with none the state stays.
    static bool FileEnabled(bool previewing, bool hasSelectedItem, int selectedItemId, bool currentState);
    static constexpr int kPlayListFileItemId = 4163;
};
