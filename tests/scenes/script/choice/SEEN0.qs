; A choice whose answer is shown through a variable: V[21] = 100 + the item.
    result V[20]
    choice 10, ["はい", "いいえ", "わからない"]
    result V[21]
    set 100
    add_var V[20]
    end
