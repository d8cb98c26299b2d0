program Strings;
var
  s, t: string;
  c: Char;
  n: Integer;
begin
  s := 'Tarvex';
  writeln(IntToStr(Length(s)) + ' ' + s[1] + s[Length(s)]);  // expect: 6 Tx
  writeln(Copy(s, 2, 3) + '|' + Copy(s, 5, 100) + '|' + Copy(s, 10, 2) + '|'); // expect: arv|ex||
  writeln(IntToStr(Pos('ve', s)) + ' ' + IntToStr(Pos('zz', s)));  // expect: 4 0
  t := s;
  Delete(t, 2, 3);
  writeln(t);                                     // expect: Tex
  Insert('-', t, 2);
  writeln(t);                                     // expect: T-ex
  writeln(UpperCase(s) + ' ' + LowerCase(s));     // expect: TARVEX tarvex
  writeln('[' + Trim('  a b  ') + ']');           // expect: [a b]
  c := 'q';
  s[1] := c;
  writeln(s);                                     // expect: qarvex
  writeln(IntToStr(Ord('A')) + Chr(66) + 'c');    // expect: 65Bc
  writeln('It''s' + #32 + 'ok');                  // expect: It's ok
  if ('abc' < 'abd') and ('b' > 'a') and (s = 'qarvex') then
    writeln('compare');                           // expect: compare
  n := StrToInt('42') + StrToIntDef('x', 7);
  writeln(IntToStr(n));                           // expect: 49
  writeln(FloatToStr(StrToFloat('2.25') * 2));    // expect: 4.5
  writeln(FormatFloat('0.00', 12.345) + ' ' + FormatFloat('0.00', 2.675) + ' ' + FormatFloat('#,##0.00', 1234567.891)); // expect: 12.35 2.68 1,234,567.89
  writeln(FormatFloat('0.##', 1.5) + ' ' + FormatFloat('0', 2.5) + ' ' + FormatFloat('0.00', -0.001)); // expect: 1.5 3 -0.00
  writeln(Format('%d|%5d|%s|%f|%.2f|%g|%x|%8.3f|%-5d|', [42, 7, 'abc', 1.5, 3.14159, 0.1, 255, 2.5, 3])); // expect: 42|    7|abc|1.50|3.14|0.1|FF|   2.500|3    |
end.
