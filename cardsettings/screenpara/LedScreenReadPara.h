#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

#include <QString>
#include <functional>
#include <memory>

class CLedCancelToken;
class QLabel;
class QLineEdit;
class QPushButton;

// The read-back page: reads the card's parameters into a screen of its own and shows them;
// on request copies them into the edited screen (model and size within the model's limits).
// The query runs on a worker thread and is bounded; the page is busy meanwhile. An answer
// whose card code names no model shows "CardType Unknown!" and cannot be applied.
class CLedScreenReadPara : public CLedScreenParaBaseDlg
{
    Q_OBJECT
public:
    explicit CLedScreenReadPara(QWidget* parent = nullptr);
    ~CLedScreenReadPara() override;

    // The query: (series, port index, baud index, stop, target) -> 1 when read. By default
    // the card query of the communication layer.
    using Query = std::function<int(int series, int portIndex, int baudIndex, const CLedCancelToken& stop,
                                    CLedScreenObj& target)>;
    static void SetQuery(Query query);

    bool IsBusy() const { return m_bBusy; }
    // Starts a read-back of the edited screen's card.
    void OnReadBack();
    void OnApplyReadBack();

    // The field texts of a read-back screen, in the order the page shows them; baudIndex is
    // the rate the query used. A value outside its list leaves the text empty.
    static QStringList FieldTexts(const CLedScreenObj& read, int baudIndex);

    QPushButton* ReadButton() const { return m_read; }
    QPushButton* ApplyButton() const { return m_apply; }
    QString StatusText() const;
    QString FieldText(int index) const;

signals:
    void ReadBackDone(bool ok);

protected:
    void BuildPage(QWidget* body) override;

private:
    void OnQueryDone(int result, std::shared_ptr<CLedScreenObj> read);
    void ShowReadBack();

    std::unique_ptr<CLedScreenObj> m_screenRead;
    std::shared_ptr<CLedCancelToken> m_stop;
    int m_nBaudIndex = 0;
    bool m_bBusy = false;
    bool m_bApplicable = false;
    QList<QLineEdit*> m_fields;
    QLabel* m_status = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_apply = nullptr;
};
