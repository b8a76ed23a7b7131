/*
 * Lets the user edit the status bar's tip and keeps it in the profile under "Tip"/"TipsInfo".
 * EditTip runs the page modally over a copy of the caller's text and, after OK, passes the result
 * through StorableTip before handing it back and writing it. StoredTip reads the same key, so the
 * two must keep the same section and key names.
 */
#include "shell/LedSetTips.h"

#include "forms/DataExchange.h"
#include "forms/TextFormat.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/ShellIcons.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CLedSetTips::CLedSetTips(const QString& text, QWidget* parent)
    : CLedDialog(parent), m_strText(text), m_edit(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("setTipsDlg"));
    SetCaptionId(TextId::kSetTipTitle);
    setWindowIcon(ShellIcons::App());
    m_edit->setObjectName(QStringLiteral("tipEdit"));
    auto* group = new QGroupBox(LoadStr(TextId::kTipsPageContent), this);
    auto* inner = new QVBoxLayout(group);
    // The edit box was created as a child of the page; adding it to the group's layout moves it
    // under the group box.
    inner->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadStr(TextId::kButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadStr(TextId::kButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(360, 220);
    // Fills the edit box from m_strText. It runs in this constructor because a virtual
    // DoDataExchange called from the base constructor would not reach this class yet.
    UpdateData(false);
}

void CLedSetTips::DoDataExchange(CDataExchange& dx)
{
    dx.Text(m_edit, m_strText);
}

QString CLedSetTips::StoredTip(const QString& profilePath)
{
    return GetPrivateProfileString(QStringLiteral("Tip"), QStringLiteral("TipsInfo"),
                                   LoadStr(TextId::kWelcome), profilePath);
}

// `tip` must not be null: it is read for the page and written after OK. True means the user
// pressed OK, not that the profile was written.
bool CLedSetTips::EditTip(QWidget* parent, const QString& profilePath, QString* tip)
{
    CLedSetTips page(*tip, parent);
    if (page.exec() != QDialog::Accepted)
        return false;
    *tip = StorableTip(page.Text());
    QString why;
    // `*tip` already holds the new text here, so a failed write only warns and the caller still
    // goes on with the new tip.
    if (!WritePrivateProfileString(QStringLiteral("Tip"), QStringLiteral("TipsInfo"), *tip, profilePath,
                                   &why))
        QMessageBox::warning(parent, QStringLiteral("Korvelantis"),
                             FormatText(LoadStr(TextId::kSettingsSaveFailed), {profilePath, why}));
    return true;
}

// Example: "a\r\n\nb" becomes "a", two spaces, "b", since CR LF counts as one break and the second
// LF as another.
QString CLedSetTips::StorableTip(const QString& text)
{
    QString out;
    // Each character read adds at most one, so the result never outgrows this.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // The bounds test comes before the look ahead, so a CR at the very end is not read
            // past.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char(' ');
        } else if (c != QChar(0)) {
            out += c;
        }
    }
    return out;
}
