#pragma once

#include "carddata/LedBitmapList.h"
#include "forms/FieldBinder.h"
#include "forms/LedDialog.h"
#include "model/LedAviFileObj.h"
#include "platform/ColorRef.h"

#include <QPointer>
#include <QString>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The editor of one animated-text file (".qvf"): text, face, size, colour, style, alignment and
// effect, rendered through the animation library at the area's size after every change and
// played in the preview box at 70 ms a frame. "保存" writes the file; closing writes it at once
// for a new file the user changed (m_bSaveOnClose), else asks when something changed. A save that
// fails is reported and the dialog stays open with what was typed.
//
// Each control is a field bound to its value in the file record. Values the lists cannot show (a
// face that is not installed, a size the list lacks, an effect index beyond the library's list)
// are listed as they are and saved unchanged.
class CLedAviEditDlg : public CLedDialog
{
    Q_OBJECT
public:
    explicit CLedAviEditDlg(QWidget* parent = nullptr);
    ~CLedAviEditDlg() override;

    // The file to edit; with load the settings are read from it (a file that does not read keeps
    // the defaults).
    void SetFile(const QString& path, bool load);
    // The canvas size the text is rendered at.
    void SetSize(int width, int height);
    QString GetFilePath() const { return m_aviFile.m_strPath; }
    // Writes the values to the file (the speed stays as loaded). 1 written; 0 after the
    // failure was reported, with the modified flag left set.
    int SaveFile();
    // Renders the frames from the values and shows the first; the library's result.
    int RenderPreview();

    // The close logic of the close button and Esc; false when the dialog stays open.
    bool TryClose();

    // The question on closing (Yes, No or Cancel) and the reports of failures go through the
    // message service.
    // How the dialog factory's opener runs the editor (exec() by default); tests replace it.
    using Runner = std::function<void(CLedAviEditDlg& editor)>;
    static void SetRunner(Runner runner);
    static void Run(CLedAviEditDlg& editor);

    // For tests and the preview box: the frames, the frame shown last (-1 none), the next one
    // (-1 none) and the interval of the frame timer.
    const CLedBitmapList& Frames() const { return m_frames; }
    int ShownFrame() const { return m_nShownFrame; }
    int NextFrame() const { return m_posFrame; }
    int FrameInterval() const;
    // Shows the next frame, as the timer does.
    void OnFrameTimer();

    // The effect names in the library's list order (index i is effect id i + 1), in the
    // interface language.
    static QStringList EffectNames();
    // The text id of an effect's name (the library lists effects 1 to 33); -1 for another id.
    static int EffectTextId(int effectId);
    static constexpr int kListedEffects = 33;

    bool m_bSaveOnClose = false;
    bool m_bModified = false;

    // The file: its path and the values the controls edit (the speed only shows in the preview).
    CLedAviFileObj m_aviFile;
    // The canvas.
    int m_nWidth = 128;
    int m_nHeight = 32;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;

private:
    class CPreviewBox;
    void BuildControls();
    void InitControls();
    void OnControlChanged();
    void OnPreview();
    void UpdateCaption();

    CLedBitmapList m_frames;
    int m_posFrame = -1;    // play-order index of the frame the timer shows next
    int m_nShownFrame = -1; // play-order index of the frame on the box
    int m_nFrameResult = 0;

    CFieldBinder* m_pBinder;
    QPointer<QComboBox> m_comboFace;
    QPointer<QComboBox> m_comboSize;
    QPointer<QComboBox> m_comboColor;
    QPointer<QComboBox> m_comboEffect;
    QPointer<CPreviewBox> m_boxPreview;
    QPointer<QLabel> m_labelFrameCount;
    QPointer<QTimer> m_timer;
};
