program Arithmetic;
{ Integer and float operators, precedence, conversions and the wrap-around of 32-bit integers. }
var
  i, j: Integer;
  b: Byte;
  w: Word;
  big: Int64;
  x, y: Double;
begin
  i := 2 + 3 * 4 - 10 div 3;
  writeln(IntToStr(i));                          // expect: 11
  writeln(IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2)); // expect: -3 -1
  writeln(IntToStr((1 shl 10) or 5));            // expect: 1029
  writeln(IntToStr(255 and 15 xor 3));           // expect: 12
  writeln(IntToStr(-16 shr 28));                 // expect: 15
  i := 2147483647;
  i := i + 1;
  writeln(IntToStr(i));                          // expect: -2147483648
  big := 2147483647;
  big := big + 1;
  writeln(IntToStr(big));                        // expect: 2147483648
  b := 250;
  b := b + 10;
  writeln(IntToStr(b));                          // expect: 4
  w := 0;
  w := w - 1;
  writeln(IntToStr(w));                          // expect: 65535
  x := 7 / 2;
  y := x * 2 + 1;
  writeln(FloatToStr(x) + ' ' + FloatToStr(y));  // expect: 3.5 8
  writeln(FloatToStr(0.1 + 0.2));                // expect: 0.3
  writeln(FloatToStr(1 / 3));                    // expect: 0.333333333333333
  writeln(FloatToStr(1e15) + ' ' + FloatToStr(1.5e-7) + ' ' + FloatToStr(0.00001)); // expect: 1E15 1.5E-7 0.00001
  writeln(FloatToStr(-2.5 * 4));                 // expect: -10
  writeln(IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' + IntToStr(Round(-2.5))); // expect: 2 4 -2
  writeln(IntToStr(Trunc(-2.7)) + ' ' + FloatToStr(Int(2.7)) + ' ' + FloatToStr(Frac(2.5))); // expect: -2 2 0.5
  writeln(FloatToStr(Abs(-1.5)) + ' ' + IntToStr(Abs(-3)) + ' ' + IntToStr(Sqr(5)) + ' ' + FloatToStr(Sqr(1.5))); // expect: 1.5 3 25 2.25
  writeln(FloatToStr(Sqrt(16)) + ' ' + FloatToStr(Power(2, 10)) + ' ' + FloatToStr(Exp(0)) + ' ' + FloatToStr(Ln(1))); // expect: 4 1024 1 0
  writeln(IntToStr(Min(3, 9)) + ' ' + FloatToStr(Max(2, 2.5)));  // expect: 3 2.5
  writeln(FloatToStr(Round(Pi * 1000) / 1000));  // expect: 3.142
  writeln(FloatToStr(Sin(0) + Cos(0) + ArcTan(0))); // expect: 1
  if (i < 0) and not (x > 4) or False then
    writeln('logic');                            // expect: logic
end.
