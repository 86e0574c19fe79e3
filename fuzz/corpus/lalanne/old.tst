'2D_Stack'
0.5
