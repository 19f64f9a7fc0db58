// A GRAPH record for the scaling tests, set up as a window would have it
// (plot 400 × 200 pixels, y 0..100 autoscaled, x 0..100), with history
// buffers made from global memory and samples stored the way the point
// intake stores them.
#pragma once

#include <cmath>
#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "engine/common.h"

namespace scaletest {

class ScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&g, 0, sizeof g);
        g.logBase = 10;
        g.logBaseLog = std::log(10.0);
        g.yMin = 0;
        g.yMax = 100;
        g.xMin = 0;
        g.xMax = 100;
        g.bAutoscale = 1;
        g.bufferLen = 500;
        g.xLeft = 50;
        g.xRight = 450;
        g.yTop = 20;
        g.yBottom = 220;
        CALCULATESCALE(&g);
    }
    void TearDown() override {
        for (HGLOBAL& h : g.hCurveData)
            if (h) h = GlobalFree(h);
    }

    // Puts curve c in use with an empty buffer of bufferLen samples.
    void useCurve(int c) {
        g.hCurveData[c] = GlobalAlloc(GHND, static_cast<DWORD>(g.bufferLen) * sizeof(VALUE));
        ASSERT_NE(g.hCurveData[c], 0);
        g.curves[c].lCurData = -1;
        g.curves[c].lLastDrawnData = -1;
        if (g.numCurves < c + 1) g.numCurves = static_cast<uint16_t>(c + 1);
    }
    // Stores one sample in the next slot of curve c and computes its row.
    void store(int c, double y, double x = 0) {
        if (!g.hCurveData[c]) useCurve(c);
        CURVE& cv = g.curves[c];
        ++cv.lCurData;
        auto* v = static_cast<LPVALUE>(GlobalLock(g.hCurveData[c]));
        VALUE& slot = v[cv.lCurData % g.bufferLen];
        slot.value = static_cast<float>(y);
        slot.xValue = x;
        CALCULATEYVALUE(&g, &slot);
        GlobalUnlock(g.hCurveData[c]);
    }
    // One call of the point intake: stores the samples, then widens the
    // range with the smallest and largest finite ones.
    void add(int c, std::initializer_list<double> ys) {
        double lo = 0, hi = 0;
        bool any = false;
        for (double y : ys) {
            store(c, y);
            if (!std::isfinite(y)) continue;
            if (!any) lo = hi = y;
            if (y > hi) hi = y;
            if (y < lo) lo = y;
            any = true;
        }
        if (any) UPDATEAUTOSCALE(&g, lo, hi, 1, 0, 0);
    }
    VALUE slot(int c, long i) {
        auto* v = static_cast<LPVALUE>(GlobalLock(g.hCurveData[c]));
        VALUE out = v[i];
        GlobalUnlock(g.hCurveData[c]);
        return out;
    }
    void setRow(int c, long i, LONG row) {
        auto* v = static_cast<LPVALUE>(GlobalLock(g.hCurveData[c]));
        v[i].y = row;
        GlobalUnlock(g.hCurveData[c]);
    }
    void setLogarithmic(double yMin, double yMax) {
        g.bLogarithmic = 1;
        g.yMin = yMin;
        g.yMax = yMax;
        CALCULATESCALE(&g);
    }

    GRAPH g;
};

}  // namespace scaletest
