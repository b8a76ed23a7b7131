#pragma once

#include <QRectF>
#include <cstdint>

class QPainter;
class QPointF;

// The stepped value that drives every effect element.
struct tagSeedInfo
{
    int32_t m_nMin = 0;
    int32_t m_nMax = 360;
    int32_t m_nCur = 0;
    int32_t m_nStep = 10;
    uint8_t m_bDone = 0;
    uint8_t m_bReserved = 0;
    uint8_t m_bVisible = 1;
};

// Base of every effect element (driver, string, character): a stepped value and two boxes.
class CKNBase : public tagSeedInfo
{
public:
    CKNBase() = default;
    virtual ~CKNBase() = default;
    CKNBase(const CKNBase&) = delete;
    CKNBase& operator=(const CKNBase&) = delete;

    virtual void Init(int min, int max, int cur, int step);
    virtual int Next() { return Advance(m_nStep); }
    // Adds delta; passing a bound clamps the value and sets m_bDone (landing on it does not).
    virtual int Advance(int delta);
    virtual void Draw(QPainter&) {}
    virtual void DrawAt(QPainter&, const QPointF&) {}

    int GetCurrent() const { return m_nCur; }
    bool IsDone() const { return m_bDone != 0; }

    QRectF m_rcHome;
    QRectF m_rcBox;
};
