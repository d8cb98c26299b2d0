program Basics;
var
  i: Integer;
  x: Double;
  s: string;
begin
  i := 7 div 2;
  writeln(IntToStr(i));             // expect: 3
  writeln(IntToStr(7 mod 3));       // expect: 1
  x := 7 / 2;
  writeln(FloatToStr(x));           // expect: 3.5
  s := 'ab' + 'c';
  writeln(s);                       // expect: abc
end.
