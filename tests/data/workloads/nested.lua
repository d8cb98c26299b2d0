-- Lua rendition of nested.pas: the same calls through closures over the enclosing function's locals.
local function run(n)
  local count, total = 0, 0
  local function fib(k)
    count = count + 1
    if k < 2 then return k end
    return fib(k - 1) + fib(k - 2)
  end
  local function add(k) total = total + k end
  print(fib(n))
  print(count)
  for i = 1, 300000 do add(i % 7) end
  return total
end
print(run(23))
