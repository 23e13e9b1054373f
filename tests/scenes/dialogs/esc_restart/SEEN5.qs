    text "五番目の場面"
    page_wait
    return_scenario
