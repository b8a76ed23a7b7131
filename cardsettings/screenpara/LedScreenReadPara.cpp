/*
 * Reads a card's parameters in the background, shows them as text and copies them into the edited
 * screen on request. OnReadBack takes the connection values from the edited screen and runs the
 * query on a worker thread into a fresh screen object; the result is posted to the application's
 * thread, where OnQueryDone copies it into the page's own m_screenRead. m_bBusy admits one query
 * at a time per page, and m_bApplicable, set by an answer with a listed model, opens the way to
 * OnApplyReadBack. The query function is shared by all pages and replaceable, so it is read and
 * written under a mutex.
 */
#include "cardsettings/screenpara/LedScreenReadPara.h"

#include "carddata/CardModel.h"
#include "carddata/CardSizeLimits.h"
#include "cardsettings/screenpara/LedScreenParaHost.h"
#include "comm/commands/LedGetScreenParaCmdObj.h"
#include "comm/transport/LedCancelToken.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "model/ScanModeFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Held just long enough to copy or replace the query function, not while a query runs.
QMutex g_queryLock;
CLedScreenReadPara::Query& QueryHook()
{
    static CLedScreenReadPara::Query q = [](int series, int port, int baud, const CLedCancelToken& stop,
                                            CLedScreenObj& target) {
        // The command is handed the token's address, so the token has to outlive Execute; the
        // worker's own shared pointer sees to that.
        CLedGetScreenParaCmdObj query(series, port, baud, &stop);
        return query.Execute(target);
    };
    return q;
}

// Label i, m_fields[i] and entry i of FieldTexts belong together, so a label added or moved here
// needs the same change there. Both have 17 entries.
const int kLabels[] = {TextId::kScreenNumber,
                       TextId::kCardModelLabel,
                       TextId::kBaudRate,
                       TextId::kWidth,
                       TextId::kHeight,
                       TextId::kColorTypeLabel,
                       TextId::kDataPolarityLabel,
                       TextId::kOePolarityLabel,
                       TextId::kMatrixTypeLabel,
                       TextId::kScanClockLabel,
                       TextId::kRowOrderLabel,
                       TextId::kDataFlowLabel,
                       TextId::kLineBlankingLabel,
                       TextId::kDecoderLabel,
                       TextId::kDataTypeLabel,
                       TextId::kScanModeLabel,
                       TextId::kRemarkLabel};

// A value outside the list gives an empty string: with {YES, NO}, 1 gives NO, while 2 and -1 give
// nothing.
QString Pick(int v, std::initializer_list<QString> texts)
{
    return v >= 0 && v < int(texts.size()) ? *(texts.begin() + v) : QString();
}

} // namespace

CLedScreenReadPara::CLedScreenReadPara(QWidget* parent)
    : CLedScreenParaBaseDlg(parent), m_screenRead(std::make_unique<CLedScreenObj>())
{
    setObjectName(QStringLiteral("readBackPage"));
}

CLedScreenReadPara::~CLedScreenReadPara()
{
    // Cancelling is a request and nothing waits for the worker here. It may end after the page is
    // gone, which works because it holds its own references to the token and the target, and the
    // result comes back through a QPointer.
    if (m_stop)
        m_stop->Cancel();
}

void CLedScreenReadPara::SetQuery(Query query)
{
    // A query already running keeps the copy it started with; the new function counts from the
    // next read-back on. An empty one makes a read-back fail.
    QMutexLocker lock(&g_queryLock);
    QueryHook() = std::move(query);
}

void CLedScreenReadPara::BuildPage(QWidget* body)
{
    auto* v = new QVBoxLayout(body);
    auto* group = new QGroupBox(body);
    SetTextId(group, TextId::kReadParamsGroup);
    auto* f = new QFormLayout(group);
    // If the page is built again, the edits of the earlier build must not stay at the front of the
    // list, or texts would go to them.
    m_fields.clear();
    for (int id : kLabels) {
        auto* l = new QLabel(group);
        SetTextId(l, id);
        auto* e = new QLineEdit(group);
        e->setReadOnly(true);
        e->setObjectName(QStringLiteral("field%1").arg(m_fields.size()));
        m_fields << e;
        f->addRow(l, e);
    }
    v->addWidget(group);
    auto* statusRow = new QHBoxLayout;
    auto* statusLabel = new QLabel(body);
    SetTextId(statusLabel, TextId::kStatusLabel);
    m_status = new QLabel(body);
    m_status->setObjectName(QStringLiteral("readStatus"));
    m_status->setStyleSheet(QStringLiteral("color: red;"));
    statusRow->addWidget(statusLabel);
    statusRow->addWidget(m_status, 1);
    v->addLayout(statusRow);
    auto* buttons = new QHBoxLayout;
    m_read = new QPushButton(body);
    m_read->setObjectName(QStringLiteral("readBack"));
    SetTextId(m_read, TextId::kReadBackTab);
    m_apply = new QPushButton(body);
    m_apply->setObjectName(QStringLiteral("applyReadBack"));
    SetTextId(m_apply, TextId::kApplyReadBack);
    m_apply->setEnabled(m_bApplicable);
    buttons->addWidget(m_read);
    buttons->addWidget(m_apply);
    v->addLayout(buttons);
    v->addStretch();
    connect(m_read, &QPushButton::clicked, this, [this] { OnReadBack(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApplyReadBack(); });
    // An applicable answer from before this build is shown at once; on a first build the flag is
    // still false and the fields stay empty.
    if (m_screenRead && m_bApplicable)
        ShowReadBack();
}

QString CLedScreenReadPara::StatusText() const
{
    return m_status ? m_status->text() : QString();
}

QString CLedScreenReadPara::FieldText(int index) const
{
    return index >= 0 && index < m_fields.size() ? m_fields.at(index)->text() : QString();
}

void CLedScreenReadPara::OnReadBack()
{
    if (!m_pScreen || m_bBusy)
        return;
    m_status->setText(LoadStr(TextId::kReadingBack));
    // Kept for ShowReadBack, which shows the rate the query used even if the edited screen's rate
    // changes meanwhile.
    m_nBaudIndex = m_pScreen->m_nBaudIndex;
    // Plain copies, so the worker never touches the edited screen.
    const int series = m_pScreen->m_nCardSeries;
    const int port = m_pScreen->m_nComPort;
    const int baud = m_pScreen->m_nBaudIndex;
    // A fresh object keeps a failed or partial answer out of m_screenRead. It is shared because
    // the worker may outlive the page.
    auto target = std::make_shared<CLedScreenObj>();
    target->m_nCardModel = -1; // an answer naming no model leaves it so
    target->m_nCardSeries = series;
    Query query;
    {
        QMutexLocker lock(&g_queryLock);
        query = QueryHook();
    }
    m_stop = std::make_shared<CLedCancelToken>();
    m_bBusy = true;
    m_read->setEnabled(false);
    QPointer<CLedScreenReadPara> self(this);
    // A local copy, since capturing the member by [=] would capture only the page's pointer and
    // leave the token to the page.
    std::shared_ptr<CLedCancelToken> stop = m_stop;
    QThread* worker = QThread::create([=] {
        const int result = query ? query(series, port, baud, *stop, *target) : 0;
        // The queued call runs in the application object's thread, where widgets live and die, so
        // the page cannot vanish between the check of self and the call.
        QMetaObject::invokeMethod(
            qApp,
            [self, result, target] {
                if (self)
                    self->OnQueryDone(result, target);
            },
            Qt::QueuedConnection);
    });
    // The thread object deletes itself once it has finished; the page keeps no pointer to it.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void CLedScreenReadPara::OnQueryDone(int result, std::shared_ptr<CLedScreenObj> read)
{
    m_bBusy = false;
    m_stop.reset();
    if (m_read)
        m_read->setEnabled(true);
    if (result) {
        // The fields set one by one below are among those FieldTexts reads, so the page shows the
        // answer's values for them.
        m_screenRead->CopyCardParams(*read);
        m_screenRead->m_nCardModel = read->m_nCardModel;
        m_screenRead->m_nScreenNo = read->m_nScreenNo;
        m_screenRead->m_nLineBlanking = read->m_nLineBlanking;
        m_screenRead->m_nScanParam3 = read->m_nScanParam3;
        // A read-back can succeed and still not be applicable: a model left at -1 is shown as
        // unknown, and the apply button stays off.
        m_bApplicable = CCardSizeLimits::IsListedModel(read->m_nCardModel);
        ShowReadBack();
        m_status->setText(LoadStr(TextId::kReadBackOk));
    } else {
        m_bApplicable = false;
        m_status->setText(LoadStr(TextId::kReadBackFailed));
    }
    m_apply->setEnabled(m_bApplicable);
    // Emitted last, so that a listener already finds the page idle and its buttons up to date.
    emit ReadBackDone(result != 0);
}

QStringList CLedScreenReadPara::FieldTexts(const CLedScreenObj& s, int baudIndex)
{
    const tagCardModel* model =
        CCardSizeLimits::IsListedModel(s.m_nCardModel) ? FindCardModel(s.m_nCardModel) : nullptr;
    QStringList t;
    t << QString::number(s.m_nScreenNo);
    t << (model ? QString::fromLatin1(model->pszName) : QStringLiteral("CardType Unknown!"));
    t << Pick(baudIndex, {QStringLiteral("9600"), QStringLiteral("28800"), QStringLiteral("57600"),
                          QStringLiteral("115200")});
    t << QString::number(s.m_nWidth) << QString::number(s.m_nHeight);
    t << Pick(s.m_nColorType, {LoadStr(TextId::kSingleColor), LoadStr(TextId::kDualColor)});
    t << Pick(s.m_nDataPolarity, {LoadStr(TextId::kPolarityNegative), LoadStr(TextId::kPolarityPositive)});
    t << Pick(s.m_nOePolarity, {LoadStr(TextId::kOeLow), LoadStr(TextId::kOeHigh)});
    // Unlike the Pick fields this one is never empty: any value but 1 reads R+G.
    t << (s.m_bColorSwap == 1 ? QStringLiteral("G+R") : QStringLiteral("R+G"));
    t << Pick(s.m_nDotClock,
              {QStringLiteral("12.5M"), QStringLiteral("10M"), QStringLiteral("6.6M"), QStringLiteral("5M"),
               QStringLiteral("4M"), QStringLiteral("3.3M"), QStringLiteral("2.8M"), QStringLiteral("2.5M")});
    t << Pick(s.m_nRowOrder, {QStringLiteral("+1"), LoadStr(TextId::kRowOrderNormal), QStringLiteral("-1")});
    // The card's data-flow byte is what the program sends for the scan mode: 1 for a mode named
    // with the down snake ("下", the scan page's GetDataFlow; a custom mode whose wiring rule
    // starts away from row 0, the down snake of the custom-mode dialog), 0 otherwise. So 1 reads
    // "下蛇形" and 0 "上蛇形" here, as the mode's own name says; read the other way round, a card
    // set up by this program would show the opposite of its mode's snake.
    t << Pick(s.m_nScanParam3, {LoadStr(TextId::kSnakeUp), LoadStr(TextId::kSnakeDown)});
    t << Pick(s.m_nLineBlanking,
              {LoadStr(TextId::kBlankNormal), LoadStr(TextId::kBlankLong), LoadStr(TextId::kBlankExtraLong)});
    t << Pick(s.m_nDecoder138, {QStringLiteral("YES"), QStringLiteral("NO")});
    t << (s.m_nDataType == 1 ? LoadStr(TextId::kDataTypeMirror) : LoadStr(TextId::kDataTypeNormal));
    // The module type is the scan group, in the order of the scan page's radio buttons: 1 is 1/8
    // and 5 is the custom group.
    t << Pick(s.m_nModuleType, {QStringLiteral("1/16"), QStringLiteral("1/8"), QStringLiteral("1/4"),
                                QStringLiteral("1/2"), QStringLiteral("1/1"), LoadStr(TextId::kCustomScan)});
    t << CScanModeFile::ModeName(s.m_nModuleType, s.m_nScanMode);
    return t;
}

void CLedScreenReadPara::ShowReadBack()
{
    const QStringList texts = FieldTexts(*m_screenRead, m_nBaudIndex);
    for (int i = 0; i < m_fields.size() && i < texts.size(); ++i) {
        // A value outside its list leaves the field as it was.
        if (!texts.at(i).isEmpty())
            m_fields.at(i)->setText(texts.at(i));
    }
}

// The order matters: the size is clamped after the copy, because its limits depend on the model
// and colour type, and the scan mode is then applied from the copied group and mode. The owner is
// told last, when the screen is complete.
void CLedScreenReadPara::OnApplyReadBack()
{
    if (!m_pScreen || !m_bApplicable)
        return;
    m_pScreen->CopyCardParams(*m_screenRead);
    CCardSizeLimits::ClampSize(m_pScreen->m_nCardModel, m_pScreen->m_nColorType, m_pScreen->m_nWidth,
                               m_pScreen->m_nHeight);
    CScanModeFile::ApplyScanMode(*m_pScreen, m_pScreen->m_nModuleType, m_pScreen->m_nScanMode);
    if (m_pOwner)
        m_pOwner->OnReadBackApplied();
}
