#pragma once

#include "forms/LedCommandDialog.h"

#include <functional>
#include <memory>

class CKorvelantisDoc;
class CLedCmdObj;
class CLedScreenObj;
class CLedScreenObjList;
class CPropertyGridItem;
class CPropertyGridWidget;
class QPushButton;
class QSplitter;
class QTreeWidget;

// The screen tree and property grid that the brightness, power-timetable and deadline
// dialogs share: one tree item per screen (oldest first, numbered from 1), the selected
// screen's settings in the grid, a send button and a close button. Grid items write only
// what the user changed, and a change marks the document modified. The commands the send
// button starts belong to the dialog, which cannot close while one runs.
class CLedScreenGridDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    CLedScreenGridDlg(QWidget* parent, int captionId);
    ~CLedScreenGridDlg() override;

    CLedScreenObjList* m_pScreenList = nullptr; // set by the opener
    CKorvelantisDoc* m_pDoc = nullptr;          // marked modified on edits; may be null
    CLedScreenObj* m_pScreen = nullptr;         // the screen the grid shows

    // Where messages and questions go (a message box by default; tests answer them).
    using MessageHook = std::function<void(QWidget* parent, const QString& text)>;
    using QuestionHook = std::function<bool(QWidget* parent, const QString& text)>;
    static void SetMessageHook(MessageHook hook);
    static void SetQuestionHook(QuestionHook hook);
    static void ShowMessage(QWidget* parent, const QString& text);
    static bool AskYesNo(QWidget* parent, const QString& text);

    QTreeWidget* ScreenTree() const { return m_pTree; }
    CPropertyGridWidget* GridWidget() const { return m_pGrid; }
    QPushButton* SendButton() const { return m_pSend; }
    QPushButton* CloseButton() const { return m_pClose; }
    // Selects the tree item of a screen (tests, openers).
    void SelectScreen(const CLedScreenObj* screen);
    // The screen selected when the tree is filled (the first one without it).
    void PreselectScreen(const CLedScreenObj* screen) { m_pPreselect = screen; }
    // Numbers the screens 1, 2, 3 ... from the oldest (the list's tail).
    static void NumberScreens(CLedScreenObjList& list);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    // Fills the grid with the screen's settings.
    virtual void FillGrid(CLedScreenObj& screen) = 0;
    // A grid value changed (after the document was marked modified).
    virtual void OnGridNotify(CPropertyGridItem* item);
    virtual void OnSend() = 0;
    // Starts the command and keeps it until the dialog ends; the close button waits for it.
    void StartCommand(std::unique_ptr<CLedCmdObj> cmd);
    // The screen of the selected tree item, or null.
    CLedScreenObj* SelectedScreen() const;
    // Ends a pending grid edit, so its value is written before sending.
    void CommitGridEdit();
    void FillScreenTree();
    // Puts `panel` where the grid was (a dialog on the tree without a grid).
    void ReplaceGrid(QWidget* panel);
    // Runs the command and waits for it with the interface alive; its result.
    int RunAndWait(std::unique_ptr<CLedCmdObj> cmd, CLedCmdObj** kept = nullptr);
    // Marks the dialog working while a step that waits runs (the close button waits too).
    void SetWaiting(bool waiting);

private:
    void OnTreeSelChanged();
    void UpdateSendState();

    QTreeWidget* m_pTree = nullptr;
    CPropertyGridWidget* m_pGrid = nullptr;
    QPushButton* m_pSend = nullptr;
    QPushButton* m_pClose = nullptr;
    QSplitter* m_pSplit = nullptr;
    const CLedScreenObj* m_pPreselect = nullptr;
};
