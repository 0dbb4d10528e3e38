#pragma once
#include <QPaintDevice>

// What fonts and lines measure against: a device of the document's
// resolution that draws nothing.
class ResolutionDevice : public QPaintDevice {
public:
    explicit ResolutionDevice(int dotsPerInch) : m_dpi(dotsPerInch) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_dpi;
};
