/*
 * Reports a 100-inch square page (2540 mm, 100 × dpi pixels) at the given resolution on both axes,
 * so anything measured against it scales with the dpi; any metric not listed gives 0.
 */
#include "printing/ResolutionDevice.h"

#include <climits>

int ResolutionDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmWidth:
    case PdmHeight: return 100 * m_dpi;
    case PdmWidthMM:
    case PdmHeightMM: return 2540;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}
