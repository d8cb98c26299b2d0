program Structures;
type
  TTug = record
    hours: Double;
    lines: Integer;
    name: string;
  end;
  TGrid = array[1..2, 0..2] of Integer;
var
  tugs: array[1..3] of TTug;
  copyOfTug: TTug;
  grid: TGrid;
  dyn: array of Double;
  names: array of string;
  i, j: Integer;
  s: string;
begin
  for i := 1 to 3 do
  begin
    tugs[i].hours := i * 0.5;
    tugs[i].lines := i;
    tugs[i].name := 'T' + IntToStr(i);
  end;
  copyOfTug := tugs[2];
  copyOfTug.name := 'changed';
  writeln(tugs[2].name + ' ' + copyOfTug.name + ' ' + FloatToStr(copyOfTug.hours));  // expect: T2 changed 1
  with tugs[3] do
  begin
    hours := hours * 10;
    name := name + '!';
  end;
  writeln(tugs[3].name + ' ' + FloatToStr(tugs[3].hours));  // expect: T3! 15
  for i := 1 to 2 do
    for j := 0 to 2 do
      grid[i, j] := i * 10 + j;
  writeln(IntToStr(grid[2][1] + grid[1, 2]));  // expect: 33
  writeln(IntToStr(Low(grid)) + '..' + IntToStr(High(grid)) + ' ' + IntToStr(Length(tugs)));  // expect: 1..2 3
  SetLength(dyn, 3);
  dyn[0] := 1.5;
  dyn[2] := 2;
  SetLength(dyn, 4);
  writeln(IntToStr(Length(dyn)) + ' ' + IntToStr(High(dyn)) + ' ' + FloatToStr(dyn[0] + dyn[2] + dyn[3]));  // expect: 4 3 3.5
  SetLength(names, 2);
  names[1] := 'b';
  s := '';
  for i := Low(names) to High(names) do
    s := s + '<' + names[i] + '>';
  writeln(s);  // expect: <><b>
end.
