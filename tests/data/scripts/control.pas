program Control;
type
  TColour = (Red, Green, Blue);
var
  i, total: Integer;
  colour: TColour;
  s: string;
begin
  total := 0;
  for i := 1 to 10 do
  begin
    if i = 3 then
      continue;
    if i > 6 then
      break;
    total := total + i;
  end;
  writeln(IntToStr(total));               // expect: 18
  s := '';
  for i := 3 downto 1 do
    s := s + IntToStr(i);
  writeln(s);                             // expect: 321
  i := 0;
  while i < 5 do
    i := i + 2;
  writeln(IntToStr(i));                   // expect: 6
  repeat
    i := i - 4;
  until i < 0;
  writeln(IntToStr(i));                   // expect: -2
  s := '';
  for i := 0 to 12 do
    case i of
      0: s := s + 'z';
      1, 2: s := s + 'a';
      5..7: s := s + 'm';
      10: ;
    else
      s := s + '.';
    end;
  writeln(s);                             // expect: zaa..mmm....
  colour := Blue;
  case colour of
    Red: writeln('red');
    Green, Blue: writeln('not red');      // expect: not red
  end;
  writeln(IntToStr(Ord(High(TColour))) + IntToStr(Ord(Succ(Red))));  // expect: 21
  i := 5;
  Inc(i);
  Inc(i, 10);
  Dec(i, 3);
  writeln(IntToStr(i));                   // expect: 13
end.
