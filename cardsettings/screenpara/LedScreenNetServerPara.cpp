/*
 * Offers two actions and binds no fields. A terminal search ends with a card whose settings
 * Associate copies into the screen, after which the host renames the tree item and reloads the
 * pages. The network settings open behind the advanced code and change nothing in the screen.
 */
#include "cardsettings/screenpara/LedScreenNetServerPara.h"

#include "carddata/CardSizeLimits.h"
#include "cardsettings/LedNetPageHooks.h"
#include "cardsettings/LedSearchOnlineTerminalDlg.h"
#include "cardsettings/screenpara/LedScreenParaHost.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/TextIds.h"

#include <QPushButton>
#include <QVBoxLayout>

CLedScreenNetServerPara::CLedScreenNetServerPara(QWidget* parent) : CLedScreenParaBaseDlg(parent)
{
    setObjectName(QStringLiteral("netServerPage"));
}

void CLedScreenNetServerPara::BuildPage(QWidget* body)
{
    auto* v = new QVBoxLayout(body);
    m_search = new QPushButton(body);
    m_search->setObjectName(QStringLiteral("searchTerminals"));
    SetTextId(m_search, TextId::kSearchTerminals);
    m_network = new QPushButton(body);
    m_network->setObjectName(QStringLiteral("networkConfig"));
    SetTextId(m_network, TextId::kMenuNetworkConfig);
    v->addWidget(m_search);
    v->addWidget(m_network);
    v->addStretch();
    connect(m_search, &QPushButton::clicked, this, [this] { OnSearchTerminal(); });
    connect(m_network, &QPushButton::clicked, this, [this] { OnNetworkConfig(); });
}

void CLedScreenNetServerPara::Associate(const CLedScreenObj& card, CLedScreenObj& screen)
{
    // The size is limited last, so that the limits apply to the values the screen holds after the
    // copy.
    screen.CopyDisplaySettings(card);
    screen.m_strName = SafeFileName(card.m_strName);
    CCardSizeLimits::ClampSize(screen.m_nCardModel, screen.m_nColorType, screen.m_nWidth, screen.m_nHeight);
}

void CLedScreenNetServerPara::OnSearchTerminal()
{
    CLedSearchOnlineTerminalDlg dlg(window());
    // The screen is checked after the dialog has closed, because events go on being handled while
    // it is open.
    if (dlg.exec() != QDialog::Accepted || !dlg.HasResult() || !m_pScreen)
        return;
    Associate(dlg.ResultScreen(), *m_pScreen);
    if (m_pOwner) {
        // The copy went past the controls, so selecting the same screen again makes every page
        // show the new values.
        m_pOwner->RenameCurrentScreenItem(m_pScreen->m_strName);
        m_pOwner->SelectScreen(m_pScreen);
    }
}

void CLedScreenNetServerPara::OnNetworkConfig()
{
    if (!m_pScreen || !CLedNetPageHooks::AskAdvancedCode(window()))
        return;
    QString ip;
    int port = 0;
    // The address and port handed back are dropped here; this page has no controls for them.
    CLedNetPageHooks::RunNetworkConfig(window(), m_pScreen->m_nCardSeries, QString(), ip, port);
}
