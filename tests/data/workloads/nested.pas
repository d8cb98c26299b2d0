program nested;
{ The calls of calls.pas made through routines nested in another one: the
  recursive function counts its calls in a local of the enclosing routine,
  the procedure adds to the enclosing routine's var parameter. }
procedure Run(n: integer; var total: integer);
var
  count, i: integer;

  function Fib(k: integer): integer;
  begin
    count := count + 1;
    if k < 2 then
      Fib := k
    else
      Fib := Fib(k - 1) + Fib(k - 2);
  end;

  procedure Add(k: integer);
  begin
    total := total + k;
  end;

begin
  count := 0;
  writeln(inttostr(Fib(n)));
  writeln(inttostr(count));
  total := 0;
  for i := 1 to 300000 do
    Add(i mod 7);
end;

var
  total: integer;
begin
  Run(23, total);
  writeln(inttostr(total));
end.
