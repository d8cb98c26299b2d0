#pragma once

#include <QDate>

namespace tarvex::calc {

// The calculation variables that tariff formulas name (in any letter case) and tariff scripts read.
struct CalcVariables
{
    QDate firstDay; // the call dates, both days part of the call
    QDate lastDay;
    int days = 0;   // lastDay - firstDay + 1
    int daysM1 = 0; // days - 1, at least 1
    double gt = 0, nt = 0, loa = 0, beam = 0, hp = 0;
    double tcl = 0, tcd = 0, tc = 0;
    double ctrsl = 0, ctrsd = 0, ctrs = 0;
    int bthr = 0, sthr = 0;
    double wtrt = 0, wtbh = 0, kwhs = 0, fbmts = 0, rezt = 0;
    // The tug totals of the movement computed last.
    int tugs = 0;
    double tthrs = 0, ttmns = 0, ttls = 0, tthp = 0;
};

} // namespace tarvex::calc
