program Nested;
// Routines declared inside routines: they read and write the parameters (var parameters too) and locals
// of every routine around them, recurse, and Exit leaves only the routine it is written in.
type
  TPoint = record
    x, y: Integer;
  end;

var
  trail: string;
  sum, calls: Integer;

procedure Twice(var n: Integer);
begin
  n := n * 2;
end;

// Three levels, Outer > Middle > Inner; Exit in each one.
function Outer(base: Integer; var total: Integer): Integer;
var
  step: Integer;
  corner: TPoint;

  procedure Middle(times: Integer);
  var
    k: Integer;

    procedure Inner(extra: Integer);
    begin
      trail := trail + 'i';
      if extra < 0 then
        Exit;
      total := total + base * step + extra;
      step := step + 1;
      corner.x := corner.x + times;
      Twice(corner.y);
      if extra > 1 then
        Twice(total);
    end;

  begin
    for k := 1 to times do
    begin
      Inner(k - 2);
      trail := trail + 'm';
      if total > 60 then
        Exit;
    end;
    trail := trail + 'M';
  end;

begin
  step := 1;
  corner.x := 0;
  corner.y := 1;
  Middle(5);
  trail := trail + 'o';
  writeln(IntToStr(corner.x) + ',' + IntToStr(corner.y));
  if total > 1000 then
    Exit(-1);
  Result := step;
end;

// Recursion through a nested function that reads the enclosing parameters and counts in a global.
function Power(b, e: Integer): Int64;

  function Pow(k: Integer): Int64;
  var
    half: Int64;
  begin
    calls := calls + 1;
    if k = 0 then
      Exit(1);
    half := Pow(k div 2);
    Result := half * half;
    if Odd(k) then
      Result := Result * b;
  end;

begin
  Result := Pow(e);
end;

// Mutual recursion of two nested functions, the first declared forward.
function Parity(n: Integer): string;

  function IsOdd(k: Integer): Boolean; forward;

  function IsEven(k: Integer): Boolean;
  begin
    if k = 0 then
      Result := True
    else
      Result := IsOdd(k - 1);
  end;

  function IsOdd(k: Integer): Boolean;
  begin
    if k = 0 then
      Result := False
    else
      Result := IsEven(k - 1);
  end;

begin
  if IsEven(n) then
    Result := 'even'
  else
    Result := 'odd';
end;

// An inner name hides an outer one; a nested procedure builds its function's Result.
function Shadow(x: Integer): string;

  function Inner(y: Integer): Integer;
  var
    x: Integer;
  begin
    x := y * 10;
    Result := x + 1;
  end;

  procedure Add(const part: string);
  begin
    Result := Result + part + ';';
  end;

begin
  Result := '';
  Add(IntToStr(Inner(x)));
  Add(IntToStr(x));
end;

// A nested function recursing on its own parameter and its enclosing routine's var parameter.
procedure Countdown(from: Integer; var text: string);

  procedure Step(n: Integer);
  begin
    if n = 0 then
    begin
      text := text + 'go';
      Exit;
    end;
    text := text + IntToStr(n) + ' ';
    Step(n - 1);
  end;

begin
  Step(from);
end;

// A routine two levels down calls its enclosing routine, recursively, and that routine's sibling.
function Chain(n: Integer): Integer;
var
  acc: Integer;

  procedure Bump(k: Integer);
  begin
    acc := acc + k * n;
  end;

  procedure Walk(depth: Integer);

    procedure Leaf;
    begin
      Bump(depth);
      if depth > 0 then
        Walk(depth - 1);
    end;

  begin
    Leaf;
  end;

begin
  acc := 0;
  Walk(3);
  Result := acc;
end;

var
  s: string;
begin
  sum := 0;
  trail := '';
  writeln(IntToStr(Outer(3, sum)));         // expect: 20,16
                                            // expect: 5
  writeln(IntToStr(sum) + ' ' + trail);     // expect: 114 imimimimimo
  sum := 0;
  trail := '';
  writeln(IntToStr(Outer(0, sum)));         // expect: 20,16
                                            // expect: 5
  writeln(IntToStr(sum) + ' ' + trail);     // expect: 18 imimimimimMo
  sum := 2000;
  trail := '';
  writeln(IntToStr(Outer(1, sum)));         // expect: 0,1
                                            // expect: -1
  writeln(IntToStr(sum) + ' ' + trail);     // expect: 2000 imo
  calls := 0;
  writeln(IntToStr(Power(3, 13)) + ' ' + IntToStr(calls));   // expect: 1594323 5
  writeln(Parity(7) + ' ' + Parity(10));    // expect: odd even
  writeln(Shadow(4));                       // expect: 41;4;
  s := '';
  Countdown(3, s);
  writeln(s);                               // expect: 3 2 1 go
  writeln(IntToStr(Chain(2)));              // expect: 12
  Exit;
  writeln('not reached');
end.
