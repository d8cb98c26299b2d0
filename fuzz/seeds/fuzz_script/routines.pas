program Routines;
type
  TPoint = record
    x, y: Double;
  end;
var
  n: Integer;
  p: TPoint;
  s: string;

function Fact(k: Integer): Int64; forward;

function Fact(k: Integer): Int64;
begin
  if k <= 1 then
    Result := 1
  else
    Result := k * Fact(k - 1);
end;

function Fib(k: Integer): Integer;
begin
  if k < 2 then
  begin
    Fib := k;
    exit;
  end;
  Fib := Fib(k - 1) + Fib(k - 2);
end;

procedure Swap(var a, b: Integer);
var
  t: Integer;
begin
  t := a;
  a := b;
  b := t;
end;

procedure Move(var q: TPoint; const dx: Double);
begin
  q.x := q.x + dx;
end;

function Shifted(q: TPoint): TPoint;
begin
  q.y := q.y + 100;
  Result := q;
end;

function FirstOver(limit: Integer): Integer;
var
  i: Integer;
begin
  for i := 1 to 100 do
    if i * i > limit then
      Exit(i);
  Result := -1;
end;

procedure Append(var text: string; const part: string);
begin
  text := text + part;
end;

var
  a, b: Integer;
begin
  writeln(IntToStr(Fact(20)));   // expect: 2432902008176640000
  writeln(IntToStr(Fib(15)));    // expect: 610
  a := 1;
  b := 2;
  Swap(a, b);
  writeln(IntToStr(a) + IntToStr(b));  // expect: 21
  p.x := 1;
  p.y := 2;
  Move(p, 0.5);
  writeln(FloatToStr(p.x) + ' ' + FloatToStr(Shifted(p).y) + ' ' + FloatToStr(p.y));  // expect: 1.5 102 2
  writeln(IntToStr(FirstOver(50)));  // expect: 8
  s := 'a';
  Append(s, 'b');
  Append(s, 'c');
  writeln(s);  // expect: abc
  n := 0;
  writeln(IntToStr(n));  // expect: 0
end.
