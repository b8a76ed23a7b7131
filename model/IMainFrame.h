#pragma once

class CKorvelantisDoc;
class CLedScreenObjList;
class CPropertyGrid;

// What the content model needs of the main window. The application sets one with
// SetMainFrame; without it the model runs alone (tests, tools).
class IMainFrame
{
public:
    virtual ~IMainFrame() = default;

    // Deletes every command of the command list, ending running commands.
    virtual void ClearCommands() = 0;
    // Stops the cluster-send pane's send thread.
    virtual void StopSendThread() = 0;
    // Shows a new screen list in the panes.
    virtual void SetScreenList(CLedScreenObjList* list) = 0;
    // The one document.
    virtual CKorvelantisDoc* GetActiveDocument() = 0;
    // The property grid of the property pane (may be null).
    virtual CPropertyGrid* GetPropertyGrid() = 0;
    // Shows or hides the play-list tool bar of the property pane.
    virtual void ShowFileToolBar(int show) = 0;
};

IMainFrame* GetMainFrame();           // null until the application sets one
void SetMainFrame(IMainFrame* frame); // not owned
