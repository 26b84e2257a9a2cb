#pragma once
// Linear mapping of data values onto scene quantities, per axis, with an
// optional clamp to the data range. Handlers carry one of these.

class RangeMapping {
public:
    struct AxisRange {
        // Identity until a range is set, so mapping before setRanges is defined.
        float inMin = 0.0f;
        float inMax = 1.0f;
        float outMin = 0.0f;
        float scale = 1.0f;
        bool identity = true;
    };

    // axis 0, 1 or 2 sets that axis; -1 sets all three. Other axes are ignored.
    void setRanges(float inMin, float inMax, float outMin, float outMax, int clamp, int axis);
    void setClamp(int clamp) { m_clamp = clamp; }
    void setSeparate(int separate) { m_separate = separate; }
    int getClamp() const { return m_clamp; }
    int getSeparate() const { return m_separate; }

    float normalizeData(float v, int axis) const;
    double normalizeData_dbl(double v, int axis) const;
    int normalizeData_Int(int v, int axis) const;

    // mode: 0 X, 1 Y, 2 Z, 3 XY, 4 XZ, 5 YZ, 6 XYZ; other modes do nothing.
    // Components the mode does not name are left untouched.
    void updateAxes(const char* text, float& x, float& y, float& z, int mode, bool sameRange) const;

    const AxisRange& getAxisRange(int axis) const { return range(axis); }

private:
    const AxisRange& range(int axis) const;

    int m_clamp = 0;
    int m_separate = 0;
    AxisRange m_axes[3];
};
