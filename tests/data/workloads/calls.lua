-- Lua rendition of calls.pas: a recursive function and a procedure-like call.
local count = 0
local function fib(k)
  count = count + 1
  if k < 2 then return k end
  return fib(k - 1) + fib(k - 2)
end
local function add(acc, k) return acc + k end
print(fib(23))
print(count)
local total = 0
for i = 1, 300000 do total = add(total, i % 7) end
print(total)
