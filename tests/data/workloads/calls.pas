program calls;
{ Routine calls: a recursive function with a value parameter and a procedure
  with a var parameter, about 400 000 calls in all. Same file for fpc
  (native reference) and for a candidate interpreter; nested.pas makes the
  same calls through nested routines. }
var
  count, total, i: integer;

function Fib(k: integer): integer;
begin
  count := count + 1;
  if k < 2 then
    Fib := k
  else
    Fib := Fib(k - 1) + Fib(k - 2);
end;

procedure Add(var acc: integer; k: integer);
begin
  acc := acc + k;
end;

begin
  count := 0;
  writeln(inttostr(Fib(23)));
  writeln(inttostr(count));
  total := 0;
  for i := 1 to 300000 do
    Add(total, i mod 7);
  writeln(inttostr(total));
end.
